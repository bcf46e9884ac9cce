#pragma once
#include <cstddef>

class OldTexture;
struct Color;
struct Image;

// The program's one buffer of decoded pixels: the picture handled last, 4 bytes
// a pixel (blue, green, red, alpha), rows packed, bottom row first. Textures copy
// from it straight after the decode. Beside it lies a scratch buffer of the same
// size that decoders and padding move pixels through, so no decode allocates.
class ImageBuffer {
public:
    static constexpr std::size_t SIZE = 8388608;
    // Decoded pictures stay within the buffer and the row tables.
    static constexpr int MAX_ROWS = 2048;
    static constexpr int MAX_SQUARE = int(SIZE / 4);

    static unsigned char* Data();
    static unsigned char* ScratchData();

    // Fills width x height pixels with one colour and gives the texture's image that size.
    static void Fill(OldTexture& texture, int width, int height, const Color& color);
    // Blends a rectangle of the source picture, which the caller has put into the
    // scratch buffer, into the buffer at (dx, dy), clipped to both pictures.
    static void BlendImage(const Image& source, OldTexture& texture, int sx, int sy, int w, int h, int dx, int dy);
};
