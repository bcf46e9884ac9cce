#pragma once
#include <string>

// A decoded picture's description. Its pixels normally sit in ImageBuffer; data
// is the Image's own copy only where a caller made one (ownsData).
struct Image {
    bool ownsData = false;
    bool alphaChannel = false;
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
    int origWidth = 0;
    int origHeight = 0;

    // Frees data when this Image owns it.
    void FreeData();

    // Pads the picture in ImageBuffer to power-of-two sides (at least 4, at most
    // MAX_POW2_SIDE); the new columns and rows are transparent black.
    static void ExpandToPow2(Image& image);

    // The picture's size without decoding it and without touching ImageBuffer:
    // from the size cache, or from the file's header.
    static void ReadInfo(Image& image, const std::string& fileName);

    // The padded side ExpandToPow2 gives a picture side: a power of two from
    // MIN_POW2_SIDE up.
    static int PowerOfTwoSide(int side);

    // Devices never take wider textures; the smallest padded side is 4.
    static constexpr int MAX_POW2_SIDE = 4096;
    static constexpr int MIN_POW2_SIDE = 4;
};
