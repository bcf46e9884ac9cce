/*
 * Holds the two fixed pixel buffers and the operations that fill or blend into them. The buffers
 * carry no size of their own: Fill and BlendImage take it from the image descriptions, so those
 * must match the pixels present when a call is made.
 */
#include "game/media/images/ImageBuffer.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/media/textures/OldTexture.h"

#include <algorithm>
#include <cstring>

namespace {

unsigned char imageBufferData[ImageBuffer::SIZE];
unsigned char imageScratchData[ImageBuffer::SIZE];

constexpr int IMAGE_BUFFER_PIXEL_BYTES = 4;

// A picture of that size fits the buffer at 4 bytes a pixel.
bool FitsBuffer(int width, int height)
{
    // Dividing avoids the overflow that width * height could give, and the zero test guards the
    // division. With height 1024, width may be up to 2048.
    return width >= 0 && height >= 0 && (height == 0 || width <= ImageBuffer::MAX_SQUARE / height);
}

// One channel of the blend: a of the source over 255 - a of the destination.
unsigned char Blend(int source, int destination, int alpha)
{
    // Source 200 over destination 100 at alpha 128 gives 38300 / 255 = 150; alpha 0 keeps the
    // destination and 255 takes the source.
    return static_cast<unsigned char>((source * alpha + destination * (255 - alpha)) / 255);
}

} // namespace

unsigned char* ImageBuffer::Data() { return imageBufferData; }

unsigned char* ImageBuffer::ScratchData() { return imageScratchData; }

void ImageBuffer::Fill(OldTexture& texture, int width, int height, const Color& color)
{
    ASSERT(FitsBuffer(width, height));
    if (!FitsBuffer(width, height))
        return;
    texture.GetImage().width = width;
    texture.GetImage().height = height;
    texture.GetImage().alphaChannel = true;
    texture.GetImage().components = IMAGE_BUFFER_PIXEL_BYTES;
    unsigned char* pixel = imageBufferData;
    for (int i = 0; i < width * height; ++i, pixel += IMAGE_BUFFER_PIXEL_BYTES)
        std::memcpy(pixel, &color, IMAGE_BUFFER_PIXEL_BYTES);
}

void ImageBuffer::BlendImage(const Image& source, OldTexture& texture, int sx, int sy, int w, int h, int dx, int dy)
{
    const int sw = source.width, sh = source.height;
    const int dw = texture.GetImage().width, dh = texture.GetImage().height;
    ASSERT(FitsBuffer(sw, sh) && FitsBuffer(dw, dh));
    if (!(FitsBuffer(sw, sh) && FitsBuffer(dw, dh)))
        return;
    if (sx + w <= 0 || sx >= sw || sy + h <= 0 || sy >= sh)
        return;

    // Cutting the source's left edge moves the target by the same amount: sx -10, w 50, dx 5
    // become sx 0, w 40, dx 15.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, sw - sx);
    h = std::min(h, sh - sy);
    // The reverse cut: dx -8 with w 40 skips 8 source columns and leaves 32. sx grows as w
    // shrinks, so the limits set above still hold.
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // A rectangle wholly outside the target ends with w or h at zero or below, and the loops draw
    // nothing.
    w = std::min(w, dw - dx);
    h = std::min(h, dh - dy);

    for (int j = 0; j < h; ++j) {
        const unsigned char* s = imageScratchData + (std::size_t(sy + j) * sw + sx) * IMAGE_BUFFER_PIXEL_BYTES;
        unsigned char* d = imageBufferData + (std::size_t(dy + j) * dw + dx) * IMAGE_BUFFER_PIXEL_BYTES;
        for (int i = 0; i < w; ++i, s += IMAGE_BUFFER_PIXEL_BYTES, d += IMAGE_BUFFER_PIXEL_BYTES) {
            int a = s[3];
            d[0] = Blend(s[0], d[0], a);
            d[1] = Blend(s[1], d[1], a);
            d[2] = Blend(s[2], d[2], a);
            // The alpha byte is blended like a colour, weighted by itself: 128 over 255 gives 191.
            d[3] = Blend(a, d[3], a);
        }
    }
}
