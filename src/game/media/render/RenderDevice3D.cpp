// The device states a 3D drawing changes and puts back.
#include "game/media/render/RenderDevice.h"

#include "game/core/failure/Assert.h"
#include "platform/d3d8/Direct3DDevice8.h"

using namespace d3d8;

namespace {

// The depth the frame clears to: nothing drawn yet lies behind it.
constexpr float FAR_DEPTH = 1.0f;

} // namespace

D3DMATRIX RenderDevice::GetProjection()
{
    D3DMATRIX projection{};
    _d3dDevice->GetTransform(D3DTS_PROJECTION, &projection);
    return projection;
}

void RenderDevice::SetProjection(const D3DMATRIX& projection)
{
    _d3dDevice->SetTransform(D3DTS_PROJECTION, &projection);
}

void RenderDevice::SetDepthTest(bool test, bool write)
{
    ASSERT(_d3dDevice->SetRenderState(D3DRS_ZENABLE, test ? D3DZB_TRUE : D3DZB_FALSE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, write ? TRUE : FALSE) == D3D_OK);
}

void RenderDevice::SetCullClockwise(bool cull)
{
    ASSERT(_d3dDevice->SetRenderState(D3DRS_CULLMODE, cull ? D3DCULL_CW : D3DCULL_NONE) == D3D_OK);
}

void RenderDevice::ClearDepth() { _d3dDevice->Clear(0, NULL, D3DCLEAR_ZBUFFER, 0, FAR_DEPTH, 0); }
