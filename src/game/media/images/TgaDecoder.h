#pragma once
#include <cstddef>
#include <string>

// The 18-byte header at the start of every TGA file, read little-endian.
struct TgaHeader {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int colorMapOrigin = 0;
    int colorMapLength = 0;
    int colorMapEntrySize = 0;
    int width = 0;
    int height = 0;
    int pixelDepth = 0;
    int descriptor = 0;

    static constexpr std::size_t SIZE = 18;
    // False when fewer bytes than a header are there.
    bool Read(const unsigned char* bytes, std::size_t size);
};

// Decodes a TGA file held in memory into dest as blue, green, red, alpha
// pixels, the bottom row first whatever the file's origin: colour-mapped (8-bit
// indices into 24- or 32-bit entries), true-colour (24 or 32 bits) and
// greyscale (8 bits), each plain or run-length encoded. Answers the size; every
// kind it does not read and every broken file is reported naming the file.
void DecodeTga(const std::string& name, const unsigned char* bytes, std::size_t size, unsigned char* dest, int& width,
               int& height);
