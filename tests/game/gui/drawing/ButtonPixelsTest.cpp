/*
 * Draws real buttons into a frame, reads the pixels back and checks where the moved or squashed
 * picture ends up. The pictures are plain boxes, so one probe just inside and one just outside an
 * edge fix that edge to the pixel. The buttons get their input and frame time directly, with no
 * container around them. Heights grow upwards, so a lower button has smaller y values.
 */
#include "../GuiFixture.h"
#include "game/gui/buttons/ButtonDownControl.h"
#include "game/gui/buttons/SlideButton.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/DeviceFixture.h"
#include "game/media/SizedTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Colours as the frame returns them, 0xRRGGBB.
const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t BLACK = 0x000000u;

// A picture of one plain colour over its whole box, through the current
// transform; opaque everywhere.
class PlainPicture : public SizedTexture {
public:
    PlainPicture(int width, int height, Color color) : SizedTexture(width, height), _color(color) {}

    // Texturing is switched off so that the rectangle shows the pushed colour alone. Both the
    // colour and the texturing are put back afterwards, because the device is shared and the next
    // picture drawn relies on them.
    void Draw(int x, int y) override
    {
        RenderDevice& device = GetRenderDevice();
        device.EnableTexture(false);
        device.PushColor(_color);
        device.DrawRect(x, y, GetRect().width, GetRect().height);
        device.PopColor();
        device.EnableTexture(true);
    }
    bool IsOpaquePixel(int x, int y) override { return GetRect().Contains(x, y); }

private:
    Color _color;
};

// Buttons whose pictures are green boxes of 60 x 30 (the lights and the
// frame draw nothing), drawn into a frame that is read back.
class ButtonPixelsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The resource manager is handed only weak pointers, so this map is what keeps the
        // pictures alive. It is static to last beyond one test, and the check for an empty map
        // keeps later tests from registering the names again.
        static std::map<std::string, ObjectSmartPointer<Texture>> held;
        if (held.empty()) {
            for (const char* name : {"g_normal", "g_active", "g_pressed"})
                held[name] = ObjectSmartPointer<Texture>(new PlainPicture(60, 30, Color(0, 255, 0)));
            for (const char* name : {"g_light", "g_frame"})
                held[name] = ObjectSmartPointer<Texture>(new SizedTexture(60, 30));
            for (const auto& picture : held)
                GetResourceManager().RegisterTexturePath(picture.first, ObjectWeakPointer<Texture>(picture.second));
        }
    }

    // The drawing has to happen between the start and the finish of the frame, so it is passed in
    // as a function and runs there.
    Frame Drawn(const std::function<void()>& draw)
    {
        StartFrame();
        draw();
        return FinishFrame();
    }

    // The colours up the column at x, at the given heights.
    static std::vector<std::uint32_t> Column(const Frame& frame, int x, const std::vector<int>& ys)
    {
        std::vector<std::uint32_t> colours;
        for (int y : ys)
            colours.push_back(frame.Scene(x, y));
        return colours;
    }
};

TEST_F(ButtonPixelsTest, APressedMenuButtonSitsLowerAndSquashedUnderItsFrame)
{
    ObjectSmartPointer<ButtonDownControl> button(new ButtonDownControl(
        ObjectWeakPointer<Control>(),
        ParseElement(
            "<ButtonDownControl><position x=\"100\" y=\"100\"/><textures normalId=\"g_normal\" "
            "activeId=\"g_active\" pressedId=\"g_pressed\" normalLigthId=\"g_light\" activeLigthId=\"g_light\" "
            "pressedLigthId=\"g_light\" frameId=\"g_frame\"/><sounds activeId=\"null\" pressedId=\"null\"/><downShift "
            "value=\"13.0\"/></ButtonDownControl>")));
    Frame rest = Drawn([&] { button->Draw(); });
    // At rest the box covers rows 100 to 129: 100 + 30 = 130 is the first row above it.
    EXPECT_EQ(Column(rest, 130, {99, 100, 129, 130}), (std::vector<std::uint32_t>{BLACK, GREEN, GREEN, BLACK}));

    // Hover and press through a small tree of its own.
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(110, 110, false));
    // The hover comes before the press, as it would with a real pointer.
    button->OnMouseMove(move);
    ObjectSmartPointer<MouseDownEvent> press(new MouseDownEvent(false));
    button->OnMouseDown(press);
    // Each update is far longer than the press takes, so the button is surely at its lowest when
    // it is drawn.
    for (int i = 0; i < 3; ++i)
        button->Update(1.0f);
    // The rows checked below follow from this shift, so a wrong one stops the test here and does
    // not show up as puzzling pixels.
    ASSERT_EQ(button->GetShift().y, -12);
    // 12 lower and 95 % of 30 high: rows 88 up to 116.
    Frame pressed = Drawn([&] { button->Draw(); });
    // 100 - 12 = 88 is the lowest row; 30 x 0.95 = 28.5 puts the top edge at 116.5, so row 116 is
    // still green and 117 is black.
    EXPECT_EQ(Column(pressed, 130, {87, 88, 116, 117}), (std::vector<std::uint32_t>{BLACK, GREEN, GREEN, BLACK}));
    ObjectSmartPointer<MouseUpEvent> release(new MouseUpEvent(true));
    button->OnMouseUp(release);
}

TEST_F(ButtonPixelsTest, AHeldSlideButtonIsDrawnAtItsSlide)
{
    ObjectSmartPointer<SlideButton> button(new SlideButton(
        ParseElement("<MyTanks x=\"100\" y=\"100\" normal=\"g_normal\" active=\"g_active\" slideX=\"-3\" "
                     "slideY=\"-5\" receiver=\"null\"/>")));
    button->OnMouseEnter();
    button->OnMouseDown();
    // One second is enough for the button to reach its whole slide.
    button->Update(1.0f);
    Frame held = Drawn([&] { button->Draw(); });
    // 3 left and 5 down of (100, 100).
    EXPECT_EQ(Column(held, 120, {94, 95, 124, 125}), (std::vector<std::uint32_t>{BLACK, GREEN, GREEN, BLACK}));
    // Across, the box runs from 100 - 3 = 97 up to, but not including, 97 + 60 = 157.
    EXPECT_EQ(held.Scene(96, 110), BLACK);
    EXPECT_EQ(held.Scene(97, 110), GREEN);
    EXPECT_EQ(held.Scene(156, 110), GREEN);
    EXPECT_EQ(held.Scene(157, 110), BLACK);
}

} // namespace

} // namespace CZ_TEST_FILE
