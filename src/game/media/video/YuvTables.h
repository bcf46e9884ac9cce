#pragma once
#include <cstdint>

// Fixed-point YUV to BGRA conversion of 4:2:0, 4:2:2 and 4:4:4 pictures:
// four 256-entry tables of (k - 128) x step / 65536, rounded half up, and one
// clamp a channel. No floating point a pixel.
class YuvTables {
public:
    // Steps in 16 fractional bits: 1.731, 0.698, 0.336, 1.732.
    static constexpr int RED_FROM_V = 113443;
    static constexpr int GREEN_FROM_V = 45744;
    static constexpr int GREEN_FROM_U = 22020;
    static constexpr int BLUE_FROM_U = 113508;

    // A picture in its planes: chroma at 1 / 2^shift of the luma resolution
    // each way (4:2:0 halves both), the picture's top left corner at (left,
    // top) of the luma plane, whose size is width x height.
    struct Planes {
        const std::uint8_t* y;
        const std::uint8_t* u;
        const std::uint8_t* v;
        int width;
        int height;
        int yStride;
        int uvStride;
        int chromaShiftX = 1;
        int chromaShiftY = 1;
        int left = 0;
        int top = 0;
    };

    YuvTables();

    int Rv(int v) const { return _rv[v]; }
    int Gv(int v) const { return _gv[v]; }
    int Gu(int u) const { return _gu[u]; }
    int Bu(int u) const { return _bu[u]; }

    // Blue, green, red, 255 of one pixel.
    void ConvertPixel(int y, int u, int v, std::uint8_t* bgra) const;
    // Rows top first, from the picture's corner on, into a target of
    // targetWidth x targetHeight pixels, packed; what of the planes lies
    // beyond the target is left out.
    void Convert(const Planes& planes, std::uint8_t* target, int targetWidth, int targetHeight) const;

private:
    static void Build(int* table, int step);

    int _rv[256];
    int _gv[256];
    int _gu[256];
    int _bu[256];
};
