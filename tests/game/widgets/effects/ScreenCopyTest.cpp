/*
 * Tests a control that copies the screen when it is made and later draws that copy in its own
 * rectangle. A scene with differently coloured edges is drawn, the control is built before that
 * frame ends, and a later frame shows only the copy. Probes at the coloured edges reveal a flip, a
 * shift or a wrong scale, in a window and on a wide screen, and the last test follows the copy
 * through a device reset.
 */
#include "game/widgets/WidgetFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/widgets/effects/ScreenCopyControl.h"

namespace CZ_TEST_FILE {

namespace {

// Colours as frames report them, with red in the highest byte.
constexpr std::uint32_t RED = 0xFF0000u;
constexpr std::uint32_t GREEN = 0x00FF00u;
constexpr std::uint32_t BLUE = 0x0000FFu;

void Fill(RenderDevice& device, Color color, int x, int y, int width, int height)
{
    device.PushColor(color);
    device.DrawRect(x, y, width, height);
    device.PopColor();
}

} // namespace

class ScreenCopyTest : public WidgetTest {
protected:
    // A scene with a red left edge, a green right edge and a blue top, and a
    // screen copy control made while it is on the back buffer.
    ObjectSmartPointer<Control> CopyMarkedScene(const std::string& place)
    {
        // The control has to be built between the start and finish of the frame, while the marked
        // scene is there to copy.
        StartFrame();
        Fill(device, Color(255, 0, 0), 0, 0, 100, 600);
        Fill(device, Color(0, 255, 0), 700, 0, 100, 600);
        // Only the top is blue, so a copy drawn upside down would show blue at the bottom instead.
        Fill(device, Color(0, 0, 255), 100, 500, 600, 100);
        ObjectSmartPointer<Control> control = Build("<ScreenCopyControl " + place + "/>");
        FinishFrame();
        return control;
    }
};

TEST_F(ScreenCopyTest, TheCopyShowsTheScreenOfItsMakingUprightInItsRectangle)
{
    ObjectSmartPointer<Control> full = CopyMarkedScene("width='800' height='600'");
    Frame frame = DrawFrame([&] { full->Draw(); });
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    const Case cases[] = {{50, 300, RED}, {750, 300, GREEN}, {400, 550, BLUE}, {400, 300, BLACK}, {400, 450, BLACK}};
    for (const Case& c : cases)
        EXPECT_EQ(frame.Scene(c.x, c.y), c.colour) << c.x << "," << c.y;

    ObjectSmartPointer<Control> small =
        Build("<ScreenCopyControl width='400' height='300'><position x='200' y='100'/></ScreenCopyControl>");
    // Copied from the last frame, which showed the full copy; drawn at half size.
    Frame smallFrame = DrawFrame([&] { small->Draw(); });
    // A scene point (x, y) lands at (200 + x / 2, 100 + y / 2), so blue at (400, 580) appears at
    // (400, 390). The last two points lie outside the rectangle, left of it and above it.
    const Case smallCases[] = {{220, 250, RED},   {580, 250, GREEN}, {400, 390, BLUE},
                               {400, 300, BLACK}, {100, 250, BLACK}, {400, 450, BLACK}};
    for (const Case& c : smallCases)
        EXPECT_EQ(smallFrame.Scene(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(ScreenCopyTest, OnAWideScreenOnlyTheSceneIsShownNotTheSideBars)
{
    // The display size is set before leaving the window, so that full screen gets the wide
    // viewport checked below.
    win32::OverrideDisplayResolution(1920, 1080);
    device.SetWindowed(false);
    ASSERT_TRUE(device.IsWideViewport());
    ObjectSmartPointer<Control> copy = CopyMarkedScene("width='800' height='600'");
    Frame frame = DrawFrame([&] { copy->Draw(); });
    device.SetWindowed(true);
    // The scene's 800x600 fill 1440x1080 from column 239.
    auto at = [&](int x, int y) { return frame.Rgb(239 + x * 1440 / 800, 1079 - y * 1080 / 600); };
    // Only 5 units from the edge: had the side bars been copied too, this point would show a black
    // bar instead of red.
    EXPECT_EQ(at(5, 300), RED);
    EXPECT_EQ(at(795, 300), GREEN);
    EXPECT_EQ(at(400, 595), BLUE);
    EXPECT_EQ(at(400, 300), BLACK);
    EXPECT_EQ(frame.Rgb(100, 540), BLACK);
}

TEST_F(ScreenCopyTest, ACopyLostInADeviceResetDrawsNothingAndTheDeviceForgetsIt)
{
    // Other textures may already be registered, so the test compares against this count rather
    // than zero.
    std::size_t before = RenderDeviceInside::ResetTextures(device).size();
    {
        ObjectSmartPointer<Control> copy = CopyMarkedScene("width='800' height='600'");
        EXPECT_EQ(RenderDeviceInside::ResetTextures(device).size(), before + 1);
        device.Reset();
        Frame frame = DrawFrame([&] { copy->Draw(); });
        EXPECT_EQ(frame.Scene(400, 300), BLACK);
        // This point was red in the copied scene, so black here means the lost copy was not drawn.
        EXPECT_EQ(frame.Scene(50, 300), BLACK);
    }
    // A reset after the control is gone touches no dead copy.
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).size(), before);
    device.Reset();
}

} // namespace CZ_TEST_FILE
