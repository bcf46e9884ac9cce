#pragma once
#include "PictureWriters.h"

#include "game/media/images/Image.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/images/PackLoader.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace pictures {

// The colour of pixel (x, y), top row 0, as the test pictures are made.
struct Rgba {
    int r, g, b, a;
};
inline Rgba Pattern(int x, int y)
{
    return Rgba{(x * 50 + y * 17) % 256, (x * 13 + y * 80 + 7) % 256, (255 - x * 20 - y * 30 + 512) % 256,
                (x * 60 + y * 20 + 5) % 256};
}

// Expected buffer contents from a pixel function of (x, y), top row 0.
inline Bgra Expected(int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    Bgra out;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, height - 1 - row);
            out.insert(out.end(), {std::uint8_t(p.b), std::uint8_t(p.g), std::uint8_t(p.r), std::uint8_t(p.a)});
        }
    return out;
}

inline Bgra BufferPixels(const Image& image)
{
    const unsigned char* data = ImageBuffer::Data();
    return Bgra(data, data + std::size_t(image.width) * image.height * 4);
}

// The largest difference of one byte between the two pictures (256 when their sizes differ).
inline int LargestDifference(const Bgra& a, const Bgra& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Open descriptors of the process, to see that a failed decode closed its file.
inline int OpenFileCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// Each test works in a folder of its own, with compressed data off.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { useCompressedData = false; }
    void TearDown() override { useCompressedData = false; }

    std::string File(const std::string& name) const { return dir.File(name); }
    Image Load(const std::string& name) const
    {
        Image image;
        LoadImageFile(image, name);
        return image;
    }

    TempDir dir;
};

// Works inside its own folder, where the pack and the size cache are read
// from, with the pack read afresh for each test.
class FolderTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        PackLoader::ResetInstance();
    }
    void TearDown() override
    {
        PackLoader::ResetInstance();
        std::filesystem::current_path(_previous);
        PictureTest::TearDown();
    }

private:
    std::filesystem::path _previous;
};

} // namespace pictures
