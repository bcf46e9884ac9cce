/*
 * Brackets a 3D scene in the device's matrix state: what the constructor pushes and replaces, the
 * destructor pops and puts back.
 */
#include "game/media/render/Scene3DScope.h"

#include "game/media/render/RenderDevice.h"

Scene3DScope::Scene3DScope(RenderDevice& device, const d3d8::D3DMATRIX& projection, Depth depth)
    : _device(device), _flatProjection(device.GetProjection()), _depth(depth)
{
    _device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    _device.PushMatrix();
    _device.LoadIdentity();
    _device.SetProjection(projection);
}

Scene3DScope::~Scene3DScope() noexcept(false)
{
    _device.PopMatrix();
    _device.SetProjection(_flatProjection);
    _device.SetDepthTest(true, false);
    _device.SetCullClockwise(false);
    if (_depth == Depth::Cleared)
        _device.ClearDepth();
}
