#pragma once
// What the screensaver benchmark reads of a frame it keeps.
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"

#include <cstddef>
#include <string>

namespace saverbench {

// The picture now in the back buffer, as its rows of BGRA bytes, with its size.
inline std::string BackBufferBytes(unsigned* width = nullptr, unsigned* height = nullptr)
{
    std::string bytes;
    d3d8::IDirect3DDevice8* device = GetRenderDevice().GetD3dDevice();
    d3d8::IDirect3DSurface8* surface = nullptr;
    if (!device || device->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
        return bytes;
    d3d8::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    if (width)
        *width = desc.Width;
    if (height)
        *height = desc.Height;
    d3d8::D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK) {
        const char* rows = static_cast<const char*>(locked.pBits);
        for (d3d8::UINT row = 0; row < desc.Height; ++row)
            bytes.append(rows + std::size_t(row) * locked.Pitch, std::size_t(desc.Width) * 4);
        surface->UnlockRect();
    }
    surface->Release();
    return bytes;
}

} // namespace saverbench
