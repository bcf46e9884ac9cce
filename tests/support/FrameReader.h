#pragma once
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// The back buffer as drawn so far: 0xAARRGGBB words, row 0 at the top.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int column, int row) const { return pixels[std::size_t(row) * width + column]; }
    // The colour without the back buffer's unused alpha byte.
    std::uint32_t Rgb(int column, int row) const { return At(column, row) & 0xFFFFFFu; }
    // A scene point (y up, 600 units high) to the pixel that shows it in an 800x600 frame.
    std::uint32_t Scene(int x, int y) const { return Rgb(x, 599 - y); }
};

inline Frame ReadFrame(d3d8::IDirect3DDevice8* device)
{
    Frame frame;
    d3d8::IDirect3DSurface8* surface = nullptr;
    if (device->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
        return frame;
    d3d8::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    d3d8::D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK) {
        frame.width = int(desc.Width);
        frame.height = int(desc.Height);
        frame.pixels.resize(std::size_t(frame.width) * frame.height);
        for (int row = 0; row < frame.height; ++row)
            std::memcpy(&frame.pixels[std::size_t(row) * frame.width],
                        static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(row) * locked.Pitch,
                        std::size_t(frame.width) * 4);
        surface->UnlockRect();
    }
    surface->Release();
    return frame;
}

// An opaque test picture whose neighbouring texels differ in every channel, so
// that a shift by one texel shows.
inline std::uint32_t Checker(int x, int y)
{
    return 0xFF000000u | (std::uint32_t((x * 37 + y * 11) & 0xFF) << 16) |
           (std::uint32_t((x * 5 + y * 73) & 0xFF) << 8) | (((x + y) & 1) ? 0xF0u : 0x0Fu);
}

// True when every channel of the two colours differs by at most tolerance.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 1, std::uint32_t mask = 0xFFFFFFu)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (((mask >> shift) & 0xFF) == 0)
            continue;
        int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
        if (std::abs(x - y) > tolerance)
            return false;
    }
    return true;
}
