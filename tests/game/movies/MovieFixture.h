#pragma once
#include "SolidTexture.h"
#include "BoxFont.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/TextureFixture.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Movie tests draw offscreen into the test device, which knows the font "box16".
class MovieTextureTest : public TextureTest {
protected:
    static constexpr int FONT_HEIGHT = boxfont::FONT_HEIGHT;
    static constexpr int FONT_TRACK = boxfont::FONT_TRACK;
    static constexpr int FONT_SPACE = boxfont::FONT_SPACE;
    static constexpr int A_WIDTH = boxfont::A_WIDTH;
    static constexpr int B_ADVANCE = boxfont::B_ADVANCE;
    static constexpr int ZHE_WIDTH = boxfont::ZHE_WIDTH;

    void SetUp() override
    {
        TextureTest::SetUp();
        AddMovieBoxFont();
    }

    template <class Action>
    Frame DrawFrame(Action&& action)
    {
        StartFrame();
        action();
        return FinishFrame();
    }

    // A picture the test uploaded itself gives its device texture back as it
    // goes, as its owner in the program would.
    struct ReleaseAndDelete {
        void operator()(RectangleTexture* texture) const
        {
            texture->Release();
            delete texture;
        }
    };
    using OwnTexture = std::unique_ptr<RectangleTexture, ReleaseAndDelete>;

    // A picture of one colour (0xAARRGGBB), uploaded, at its own size.
    static OwnTexture SolidTexture(int width, int height, std::uint32_t argb)
    {
        OwnTexture texture(new RectangleTexture());
        FillSolidTexture(*texture, width, height, argb);
        return texture;
    }

    // The alpha of every pixel of the picture's own part, row 0 at the bottom.
    static std::vector<std::vector<int>> Alphas(RectangleTexture& texture)
    {
        std::vector<std::vector<int>> rows(std::size_t(texture.GetOrigHeight()),
                                           std::vector<int>(std::size_t(texture.GetOrigWidth())));
        d3d8::D3DLOCKED_RECT locked{};
        if (texture.GetDeviceTexture() == nullptr ||
            texture.GetDeviceTexture()->LockRect(0, &locked, nullptr, d3d8::D3DLOCK_READONLY) != d3d8::D3D_OK)
            return rows;
        for (int row = 0; row < texture.GetOrigHeight(); ++row)
            for (int x = 0; x < texture.GetOrigWidth(); ++x)
                rows[std::size_t(row)][std::size_t(x)] = static_cast<const std::uint8_t*>(
                    locked.pBits)[std::size_t(row) * locked.Pitch + std::size_t(x) * 4 + 3];
        texture.GetDeviceTexture()->UnlockRect(0);
        return rows;
    }

    // The columns of a row whose pixels are opaque, as "first..last" runs.
    static std::string OpaqueRuns(const std::vector<int>& row)
    {
        std::string runs;
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] != 255 || (x > 0 && row[x - 1] == 255))
                continue;
            std::size_t last = x;
            while (last + 1 < row.size() && row[last + 1] == 255)
                ++last;
            runs += (runs.empty() ? "" : " ") + std::to_string(x) + ".." + std::to_string(last);
        }
        return runs;
    }
};
