#include "game/media/video/YuvTables.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int FRACTION_BITS = 16;
constexpr int HALF = 1 << (FRACTION_BITS - 1);
constexpr int CENTRE = 128;
constexpr int ENTRIES = 256;
constexpr int OPAQUE = 255;

std::uint8_t Clamp(int value) { return std::uint8_t(std::min(255, std::max(0, value))); }

} // namespace

YuvTables::YuvTables()
{
    Build(_rv, RED_FROM_V);
    Build(_gv, GREEN_FROM_V);
    Build(_gu, GREEN_FROM_U);
    Build(_bu, BLUE_FROM_U);
}

void YuvTables::Build(int* table, int step)
{
    // The right shift of a negative product rounds towards minus infinity, as
    // the half added before it expects; division would round towards zero.
    int value = -CENTRE * step + HALF;
    for (int k = 0; k < ENTRIES; ++k, value += step)
        table[k] = value >> FRACTION_BITS;
}

void YuvTables::ConvertPixel(int y, int u, int v, std::uint8_t* bgra) const
{
    bgra[0] = Clamp(y + _bu[u]);
    bgra[1] = Clamp(y - _gu[u] - _gv[v]);
    bgra[2] = Clamp(y + _rv[v]);
    bgra[3] = OPAQUE;
}

void YuvTables::Convert(const Planes& planes, std::uint8_t* target, int targetWidth, int targetHeight) const
{
    // Encoded planes are whole blocks of 16: a tiny picture's planes are wider
    // and higher than its texture.
    int columns = std::min(planes.width - planes.left, targetWidth);
    int rows = std::min(planes.height - planes.top, targetHeight);
    for (int r = 0; r < rows; ++r) {
        const int planeRow = planes.top + r;
        const std::uint8_t* y = planes.y + std::ptrdiff_t(planeRow) * planes.yStride + planes.left;
        const std::ptrdiff_t chromaRow = std::ptrdiff_t(planeRow >> planes.chromaShiftY) * planes.uvStride;
        const std::uint8_t* u = planes.u + chromaRow;
        const std::uint8_t* v = planes.v + chromaRow;
        std::uint8_t* out = target + std::size_t(r) * std::size_t(targetWidth) * 4;
        for (int c = 0; c < columns; ++c, out += 4) {
            const int chromaColumn = (planes.left + c) >> planes.chromaShiftX;
            ConvertPixel(y[c], u[chromaColumn], v[chromaColumn], out);
        }
    }
}
