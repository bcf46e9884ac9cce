/*
 * Works out power-of-two sides, pads the picture in ImageBuffer to them, and releases pixels that
 * an Image owns. Padding overwrites the scratch buffer, so nothing needed later may be kept there.
 */
#include "game/media/images/Image.h"

#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"

#include <cstring>

int Image::PowerOfTwoSide(int side)
{
    // A side of 300 doubles from 4 up to 512. Above 4096 the loop stops at 8192, so it ends for
    // any input.
    int padded = MIN_POW2_SIDE;
    while (padded < side && padded <= MAX_POW2_SIDE)
        padded *= 2;
    return padded;
}

void Image::FreeData()
{
    if (!ownsData)
        return;
    delete[] data;
    // Clearing the pointer makes a second call harmless, as ownsData stays set.
    data = nullptr;
}

void Image::ExpandToPow2(Image& image)
{
    ASSERT(1 <= image.width && image.width <= MAX_POW2_SIDE);
    ASSERT(1 <= image.height && image.height <= MAX_POW2_SIDE);
    ASSERT(1 <= image.components && image.components <= 4);
    if (!(1 <= image.width && image.width <= MAX_POW2_SIDE && 1 <= image.height && image.height <= MAX_POW2_SIDE &&
          1 <= image.components && image.components <= 4))
        return;

    int paddedWidth = PowerOfTwoSide(image.width);
    int paddedHeight = PowerOfTwoSide(image.height);
    std::size_t pixelBytes = std::size_t(image.components);
    std::size_t rowBytes = std::size_t(image.width) * pixelBytes;
    std::size_t paddedRowBytes = std::size_t(paddedWidth) * pixelBytes;
    std::size_t paddedBytes = paddedRowBytes * std::size_t(paddedHeight);
    // A 4096 x 4096 picture fits the largest texture but not the buffer.
    ASSERT(paddedBytes <= ImageBuffer::SIZE);
    // Returning here or above leaves both the picture and its description unchanged.
    if (!(paddedBytes <= ImageBuffer::SIZE))
        return;

    unsigned char* buffer = ImageBuffer::Data();
    unsigned char* scratch = ImageBuffer::ScratchData();
    // Rows move apart, so spreading them in place would overwrite rows not yet moved. At 300 x 200
    // with 4 bytes a pixel, row 1 goes from byte 1200 to byte 2048 of a 512 x 256 picture.
    std::memcpy(scratch, buffer, rowBytes * std::size_t(image.height));
    std::memset(buffer, 0, paddedBytes);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(buffer + std::size_t(row) * paddedRowBytes, scratch + std::size_t(row) * rowBytes, rowBytes);
    image.width = paddedWidth;
    image.height = paddedHeight;
}
