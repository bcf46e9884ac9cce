#include "../DeviceFixture.h"

#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"

namespace CZ_TEST_FILE {

// A clip rectangle in a space turned out of the screen's plane clips along
// its own sides, also for what is drawn in front of it in that space: the
// planes hold the space's depth direction, not the screen's.
TEST_F(DeviceTest, AClipRectangleInATurnedSpaceClipsAlongItsOwnDepth)
{
    StartFrame();
    device.PushMatrix();
    device.Translate(400, 300, 0);
    device.Rotate(Vector3(0, 1, 0), 60);
    device.PushClipRect(Rect(0, -50, 100, 100), ClipSides::LEFT_RIGHT);
    // 80 units in front of the rectangle: x in the space lands at 400 + x / 2 + 69.3.
    device.Translate(0, 0, 80);
    device.DrawRect(-200, -40, 400, 80);
    device.PopClipRect();
    device.PopMatrix();
    Frame frame = FinishFrame();

    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x)
        if (frame.Scene(x, 300) == 0xFFFFFFu) {
            if (first < 0)
                first = x;
            last = x;
        }
    EXPECT_NEAR(first, 469, 1);
    EXPECT_NEAR(last, 519, 1);
}

// The projection a 3D drawing sets is handed back unchanged, and the depth
// and culling switches are the device's.
TEST_F(DeviceTest, AThreeDimensionalDrawingPutsTheProjectionAndStatesBack)
{
    StartFrame();
    d3d8::D3DMATRIX flat = device.GetProjection();
    d3d8::D3DMATRIX other = flat;
    other._11 = 3;
    device.SetProjection(other);
    EXPECT_EQ(device.GetProjection()._11, 3.0f);
    device.SetDepthTest(true, true);
    device.SetCullClockwise(true);
    d3d8::DWORD z = 0, write = 0, cull = 0;
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_ZENABLE, &z);
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_ZWRITEENABLE, &write);
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_CULLMODE, &cull);
    EXPECT_EQ(z, d3d8::DWORD(d3d8::D3DZB_TRUE));
    EXPECT_EQ(write, d3d8::DWORD(1));
    EXPECT_EQ(cull, d3d8::DWORD(d3d8::D3DCULL_CW));
    device.SetProjection(flat);
    device.SetDepthTest(true, false);
    device.SetCullClockwise(false);
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, d3d8::DWORD(d3d8::D3DCULL_NONE));
    d3d8::D3DMATRIX back = device.GetProjection();
    EXPECT_EQ(std::memcmp(&flat, &back, sizeof flat), 0);
    FinishFrame();
}

} // namespace CZ_TEST_FILE
