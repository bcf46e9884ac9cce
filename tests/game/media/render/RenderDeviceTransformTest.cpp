/*
 * Checks how matrix calls and clip rectangles combine, by reading matrices and render states back
 * from Direct3D and by probing pixels of finished frames. Matrix calls act on the world or the
 * texture matrix according to the current mode, so the tests return to world mode before they
 * draw. A clip rectangle becomes clip planes under the world matrix in force when it is pushed,
 * and nested pushes add their planes to those already there. Pushes and pops have to balance, and
 * a refused clip push can leave an entry behind that must be removed before the next check.
 */
#include "../DeviceFixture.h"
#include "DeviceStateReads.h"
#include "support/RenderDeviceInside.h"

namespace CZ_TEST_FILE {

using namespace d3d8;
using devicestatereads::RenderState;
using devicestatereads::Transform;

// ---------------------------------------------------------------- transforms

TEST_F(DeviceTest, TransformsActInsideWhatWasSetBefore)
{
    StartFrame();
    device.PushMatrix();
    // The call made last acts first on a point, so the order here reads move, turn, scale while
    // the point is scaled, turned and then moved.
    device.Translate(100, 100, 0);
    device.Rotate(Vector3(0, 0, 1), 90);
    device.Scale(2, 1, 1);
    // (10, 5) scales to (20, 5), turns to (-5, 20) and moves to (95, 120).
    D3DMATRIX world = Transform(device, D3DTS_WORLD);
    // Direct3D multiplies a row vector by the matrix, so x uses the first column: 10 * 0 + 5 * -1
    // + 100 = 95. The second column gives y: 10 * 2 + 5 * 0 + 100 = 120.
    EXPECT_NEAR(10 * world._11 + 5 * world._21 + world._41, 95, 1e-4);
    EXPECT_NEAR(10 * world._12 + 5 * world._22 + world._42, 120, 1e-4);
    device.DrawRect(0, 0, 10, 5);
    device.PopMatrix();
    device.PushMatrix();
    device.ScaleUniform(2);
    // The scale applies to the position as well as the size, so this rectangle lands on x 400..410
    // and y 20..30.
    device.DrawRect(200, 10, 5, 5);
    device.PopMatrix();
    EXPECT_EQ(Transform(device, D3DTS_WORLD)._41, 0);
    Frame frame = FinishFrame();
    // The quad now covers x 95..100 and y 100..120.
    EXPECT_EQ(frame.Scene(97, 110), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(102, 110), 0u);
    EXPECT_EQ(frame.Scene(97, 121), 0u);
    EXPECT_EQ(frame.Scene(405, 25), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(411, 25), 0u);
    // Both pushes have been popped by now, so one more pop has nothing to restore.
    EXPECT_EQ(Refusal([&] { device.PopMatrix(); }), "Assertion failed in RenderDeviceDrawing.cpp");
}

TEST_F(DeviceTest, TextureModeTranslatesAndScalesTheCoordinates)
{
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.Scale(2, 2, 1);
    device.Translate(0.25f, 0.5f, 0);
    D3DMATRIX m = Transform(device, D3DTS_TEXTURE0);
    // Translate replaces the scale.
    EXPECT_EQ(m._11, 1);
    // Two-component coordinates are extended by a third component of 1, so the offset sits in row
    // 3 and not in row 4 as in a world matrix.
    EXPECT_EQ(m._31, 0.25f);
    EXPECT_EQ(m._32, 0.5f);
    EXPECT_EQ(m._33, 1);
    device.ScaleUniform(0.5f);
    m = Transform(device, D3DTS_TEXTURE0);
    // ScaleUniform keeps the offset.
    EXPECT_EQ(m._11, 0.5f);
    EXPECT_EQ(m._22, 0.5f);
    EXPECT_EQ(m._44, 0.5f);
    EXPECT_EQ(m._31, 0.25f);
    EXPECT_EQ(m._32, 0.5f);

    OldTexture texture;
    Upload(texture, 16, 16, Checker);
    // Wrapping brings coordinates past 1 back to the start of the picture, and point sampling
    // keeps the texels unblended for an exact comparison.
    texture.SetClamped(false);
    texture.SetLinearFilter(false);
    StartFrame();
    texture.Bind();
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    // Of 16 texels, 0.25 and 0.5 are 4 and 8. Pixel (13, 9) therefore shows texel ((13 + 4) % 16,
    // (9 + 8) % 16) = (1, 1).
    device.Translate(0.25f, 0.5f, 0);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(0, 0, 16, 16);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(32, 0, 16, 16);
    // Half scale with the offset kept: each texel covers two pixels each way.
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.Translate(0.25f, 0, 0);
    // This has to follow Translate, which would put the scale back to 1.
    device.ScaleUniform(0.5f);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(64, 0, 16, 16);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    Frame frame = FinishFrame();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            wrong += frame.Scene(x, y) != (Checker((x + 4) % 16, (y + 8) % 16) & 0xFFFFFFu);
            wrong += frame.Scene(32 + x, y) != (Checker(x, y) & 0xFFFFFFu);
            // Pixel 5 of the third picture samples (5 + 0.5) / 2 + 4 = 6.75, which is texel 6, the
            // same as 5 / 2 + 4 in whole numbers.
            wrong += frame.Scene(64 + x, y) != (Checker(x / 2 + 4, y / 2) & 0xFFFFFFu);
        }
    EXPECT_EQ(wrong, 0);
    texture.Release();

    // An unknown mode is accepted at this point; the next matrix call refuses it.
    device.SetMatrixMode(5);
    EXPECT_EQ(Refusal([&] { device.LoadIdentity(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
}

// ---------------------------------------------------------------- clipping

TEST_F(DeviceTest, ClipRectanglesClipAlsoNestedRotatedAndMirrored)
{
    StartFrame();
    device.PushClipRect(Rect(100, 100, 200, 100), ClipSides::ALL);
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 4);
    // Four planes occupy bits 0 to 3, which add up to 15.
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 15u);
    // These two planes join the outer four: x is narrowed to 150..200 here, while y stays at
    // 100..200 from the outer rectangle.
    device.PushClipRect(Rect(150, 0, 50, 600), ClipSides::LEFT_RIGHT);
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 6);
    device.DrawRect(0, 0, 800, 600);
    device.PopClipRect();
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 15u);
    device.PopClipRect();
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 0u);

    // Only the chosen sides clip.
    device.PushClipRect(Rect(400, 100, 50, 50), ClipSides::BOTTOM);
    // BOTTOM is the edge at the smaller y. Its plane cuts rows 0..99 and leaves 100..299, although
    // the rectangle itself ends at y 150.
    device.DrawRect(400, 0, 20, 300);
    device.PopClipRect();

    // Under a rotation by 90 degrees about (600, 100) the rectangle turns with the scene.
    device.PushMatrix();
    device.Translate(600, 100, 0);
    device.Rotate(Vector3(0, 0, 1), 90);
    device.PushClipRect(Rect(0, 0, 100, 20), ClipSides::ALL);
    // What is drawn reaches past the clip rectangle on all four sides, so the visible edges come
    // from the planes.
    device.DrawRect(-200, -200, 400, 400);
    device.PopClipRect();
    device.PopMatrix();

    // Turned by 45 degrees about (300, 400), the 100x100 square clips along its diagonals.
    device.PushMatrix();
    device.Translate(300, 400, 0);
    device.Rotate(Vector3(0, 0, 1), 45);
    device.PushClipRect(Rect(-50, -50, 100, 100), ClipSides::ALL);
    device.DrawRect(-200, -200, 400, 400);
    device.PopClipRect();
    device.PopMatrix();

    // A mirroring world transform still keeps the inside.
    device.PushMatrix();
    device.Translate(750, 300, 0);
    // Screen x becomes 750 - x, which reverses the order of the corners. Plane normals that
    // ignored this would keep the outside.
    device.Scale(-1, 1, 1);
    device.PushClipRect(Rect(0, 0, 30, 30), ClipSides::ALL);
    device.DrawRect(-100, -100, 300, 300);
    device.PopClipRect();
    device.PopMatrix();
    Frame frame = FinishFrame();

    EXPECT_EQ(frame.Scene(175, 150), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(149, 150), 0u);
    EXPECT_EQ(frame.Scene(200, 150), 0u);
    EXPECT_EQ(frame.Scene(175, 99), 0u);
    EXPECT_EQ(frame.Scene(175, 200), 0u);

    EXPECT_EQ(frame.Scene(410, 99), 0u);
    EXPECT_EQ(frame.Scene(410, 100), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(410, 299), 0xFFFFFFu);

    // Turned, the 100x20 rectangle covers x 580..600 and y 100..200.
    EXPECT_EQ(frame.Scene(590, 150), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(579, 150), 0u);
    EXPECT_EQ(frame.Scene(600, 150), 0u);
    EXPECT_EQ(frame.Scene(590, 99), 0u);
    EXPECT_EQ(frame.Scene(590, 200), 0u);

    // A point is inside the turned square where |dx| + |dy| is below 70.7.
    EXPECT_EQ(frame.Scene(300, 400), 0xFFFFFFu);
    // A distance of 66 is inside the turned square but beyond the half side of 50 of an unturned
    // one. (340, 440) is the opposite case, since 40 + 40 = 80.
    EXPECT_EQ(frame.Scene(300, 466), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(366, 400), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(300, 474), 0u);
    EXPECT_EQ(frame.Scene(340, 440), 0u);
    EXPECT_EQ(frame.Scene(260, 360), 0u);

    // Mirrored, the 30x30 rectangle covers x 720..750 and y 300..330.
    EXPECT_EQ(frame.Scene(735, 315), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(719, 315), 0u);
    EXPECT_EQ(frame.Scene(750, 315), 0u);
    EXPECT_EQ(frame.Scene(735, 299), 0u);
    EXPECT_EQ(frame.Scene(735, 330), 0u);
}

TEST_F(DeviceTest, TheSeventhClipPlaneFails)
{
    device.PushClipRect(Rect(0, 0, 100, 100), ClipSides::ALL);
    // Four planes are in use, so this push fits two more and fails on the next. Its entry is on
    // the stack by then, which is why two pops are needed to bring the count to 0.
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(10, 10, 50, 50), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 6);
    device.PopClipRect();
    device.PopClipRect();
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 0);
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 0u);
}

TEST_F(DeviceTest, ClipRectangleChecks)
{
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 0, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    // Stack and count are reset by hand, so the next check starts from nothing whatever the
    // refused push left behind.
    while (!RenderDeviceInside::ClipPlanesStack(device).empty())
        RenderDeviceInside::ClipPlanesStack(device).pop();
    RenderDeviceInside::NClipPlanes(device) = 0;
    EXPECT_EQ(Refusal([&] {
                  device.PushClipRect(Rect(0, 0, 10, 10), ClipSides{false, false, false, false});
              }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    // The refused push has left its entry on the stack. Taking it off directly lets PopClipRect
    // below meet an empty stack.
    RenderDeviceInside::ClipPlanesStack(device).pop();
    EXPECT_EQ(Refusal([&] { device.PopClipRect(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    // A collapsed rectangle has no inside.
    device.PushMatrix();
    device.Scale(0, 1, 1);
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 10, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    device.PopMatrix();
    while (!RenderDeviceInside::ClipPlanesStack(device).empty())
        RenderDeviceInside::ClipPlanesStack(device).pop();
    RenderDeviceInside::NClipPlanes(device) = 0;
    D3DMATRIX view{};
    view._11 = view._22 = view._33 = view._44 = 1;
    // Moving the view by 5 in x is enough for a refusal, even though the world matrix is in order.
    view._41 = 5;
    device.GetD3dDevice()->SetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 10, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    // The view matrix stays set on the device, so it goes back to identity before the test ends.
    view._41 = 0;
    device.GetD3dDevice()->SetTransform(D3DTS_VIEW, &view);
}

} // namespace CZ_TEST_FILE
