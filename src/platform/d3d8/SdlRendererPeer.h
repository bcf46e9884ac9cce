#pragma once
#include "platform/win32/messagebox/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace d3d8 {

// SDL2's own renderer with its OpenGL driver and batching on, drawing into a
// window of its own: the yardstick the frame benchmark holds the device
// against, with the same pictures, blend modes and quad counts. Coordinates are
// window pixels with y down, texels with row 0 at the top.
class SdlRendererPeer {
public:
    enum Blend { BLEND_NORMAL, BLEND_ADDITIVE };

    // Laid out as SDL's own vertex, so that a batch goes to it without a copy.
    struct Vertex {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };

    struct Area {
        float x, y, width, height;
    };

    SdlRendererPeer() = default;
    ~SdlRendererPeer();
    SdlRendererPeer(const SdlRendererPeer&) = delete;
    SdlRendererPeer& operator=(const SdlRendererPeer&) = delete;

    // False with SDL's reason when the OpenGL renderer cannot be made on the window.
    bool Create(win32::WindowHandle window, std::string& error);
    // A texture of ARGB words, row 0 first, sampled linearly or at the nearest
    // texel; -1 when it cannot be made.
    int CreateTexture(int width, int height, const std::uint32_t* argb, bool linear);

    void Clear(std::uint32_t argb);
    // A part of the texture (whole texels) into an area of the window, its
    // colour multiplied by alpha/255.
    void Copy(int texture, const Area& source, const Area& target, std::uint8_t alpha, Blend blend);
    // A triangle list with the texture, its coordinates 0..1.
    void DrawTriangles(int texture, const Vertex* vertices, int count, Blend blend);
    void Present();
    // Waits until everything drawn so far has reached the window, by reading
    // it back: a window without a screen may otherwise leave work pending.
    void Finish();

private:
    void Release();

    void* _renderer = nullptr;
    std::vector<void*> _textures;
    std::vector<std::uint32_t> _readBack;
};

} // namespace d3d8
