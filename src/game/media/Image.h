#pragma once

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
};
