#pragma once
#include "game/media/BitmapFont.h"
#include "game/media/ImageBuffer.h"
#include "game/media/RectangleTexture.h"
#include "game/media/TextureFixture.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Movie tests draw offscreen into the test device. The device knows the font
// "box16": 16 high, a track of 1, a blank 4 wide; "A" is a white box 10 wide,
// "B" one 8 wide after a bearing of 2, and the Cyrillic "Ж" (U+0416) one 6 wide.
class MovieTest : public TextureTest {
protected:
    static constexpr int FONT_HEIGHT = 16;
    static constexpr int FONT_TRACK = 1;
    static constexpr int FONT_SPACE = 4;
    static constexpr int A_WIDTH = 10;
    static constexpr int B_ADVANCE = 10;
    static constexpr int ZHE_WIDTH = 6;

    void SetUp() override
    {
        TextureTest::SetUp();
        AddBoxFont();
    }

    template <class Action>
    Frame DrawFrame(Action&& action)
    {
        StartFrame();
        action();
        return FinishFrame();
    }

    // A picture of one colour (0xAARRGGBB), uploaded, at its own size.
    static std::unique_ptr<RectangleTexture> SolidTexture(int width, int height, std::uint32_t argb)
    {
        auto texture = std::make_unique<RectangleTexture>();
        auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
        for (int i = 0; i < width * height; ++i)
            words[i] = argb;
        texture->image.width = width;
        texture->image.height = height;
        texture->image.components = 4;
        texture->image.alphaChannel = true;
        texture->_origWidth = texture->_textureWidth = width;
        texture->_origHeight = texture->_textureHeight = height;
        texture->Upload();
        return texture;
    }

    // The alpha of every pixel of the picture's own part, row 0 at the bottom.
    static std::vector<std::vector<int>> Alphas(RectangleTexture& texture)
    {
        std::vector<std::vector<int>> rows(std::size_t(texture._origHeight), std::vector<int>(std::size_t(texture._origWidth)));
        d3d8::D3DLOCKED_RECT locked{};
        if (texture._tex == nullptr || texture._tex->LockRect(0, &locked, nullptr, d3d8::D3DLOCK_READONLY) != d3d8::D3D_OK)
            return rows;
        for (int row = 0; row < texture._origHeight; ++row)
            for (int x = 0; x < texture._origWidth; ++x)
                rows[std::size_t(row)][std::size_t(x)] =
                    static_cast<const std::uint8_t*>(locked.pBits)[std::size_t(row) * locked.Pitch + std::size_t(x) * 4 + 3];
        texture._tex->UnlockRect(0);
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

private:
    static void AddBoxFont()
    {
        if (GetRenderDevice()._fonts.count("box16") != 0)
            return;
        static TempDir fontFolder;
        const int side = 64;
        pictures::PngSpec spec{side, side, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        spec.samples.assign(std::size_t(side) * side * 4, 255);
        pictures::WritePng(fontFolder.File("box16.png"), spec);
        TempDir::Write(fontFolder.File("box16.txt"),
                       "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 3\n"
                       "char = 65; A = 0; B = 10; C = 0; x = 0; y = 11; \n"
                       "char = 66; A = 2; B = 8; C = 0; x = 16; y = 11; \n"
                       "char = 1046; A = 0; B = 6; C = 0; x = 32; y = 11; \n");
        GetRenderDevice().AddFont(BitmapFont("box16", FONT_TRACK, FONT_SPACE, fontFolder.Folder()));
    }
};
