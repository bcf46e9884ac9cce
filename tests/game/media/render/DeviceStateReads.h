#pragma once
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"

// The states the render device left in its Direct3D device, read back: its
// tests check what it set there as well as what it draws.
namespace devicestatereads {

inline d3d8::D3DMATRIX Transform(RenderDevice& device, d3d8::D3DTRANSFORMSTATETYPE state)
{
    d3d8::D3DMATRIX m{};
    device.GetD3dDevice()->GetTransform(state, &m);
    return m;
}

inline d3d8::DWORD RenderState(RenderDevice& device, d3d8::D3DRENDERSTATETYPE state)
{
    d3d8::DWORD value = 0;
    device.GetD3dDevice()->GetRenderState(state, &value);
    return value;
}

} // namespace devicestatereads
