#pragma once
#include <cstddef>

// The program's one buffer of decoded pixels: the picture handled last, 4 bytes
// a pixel (blue, green, red, alpha), rows packed, bottom row first. Textures copy
// from it straight after the decode.
class ImageBuffer {
public:
    static constexpr std::size_t SIZE = 8388608;

    static unsigned char* Data();
};
