/*
 * Tests three on-screen diagnostic widgets: the pointer position, the video memory in use and a
 * viewer that steps through particle effects. Controls are built from XML text and then driven by
 * hand with mouse events, Update and Draw. Results are read in two ways, from the widget's own
 * state through a typed weak pointer and from pixels of an offscreen frame. The fixture has to
 * load the effects and provide the fonts before a control that names them is built.
 */
#include "WidgetFixture.h"

#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/widgets/EffectViewerControl.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/MousePosControl.h"
#include "game/widgets/VideoMemoryControl.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

class DiagnosticWidgetsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterGameControls();
        for (const char* name : {"first", "second", "third"})
            LoadStillEffect(name);
        // The viewer names its effect in this font.
        if (!GetRenderDevice().HasFont("arial"))
            GetRenderDevice().AddFontAlias("arial", "money23");
    }

    // The result is a weak pointer, so the caller's smart pointer must stay alive while it is
    // used.
    template <class T>
    static ObjectWeakPointer<T> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<T>();
    }

    // A captured press stands for a click that something else has already taken.
    static void Press(ObjectSmartPointer<Control>& control, bool captured)
    {
        control->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(captured)));
    }
};

TEST_F(DiagnosticWidgetsTest, TheMousePositionShowsZeroUntilTheFirstMove)
{
    ObjectSmartPointer<Control> control =
        Build("<MousePosControl><position x='5' y='5'/><font name='money23'/></MousePosControl>");
    auto shown = As<MousePosControl>(control);
    EXPECT_EQ(shown->GetText(), "0, 0");
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(120, 45, false));
    control->OnMouseMove(move);
    EXPECT_EQ(shown->GetText(), "120, 45");
    // The widget only watches the pointer, so the move stays free for other controls.
    EXPECT_FALSE(move->IsMouseHandled());
}

TEST_F(DiagnosticWidgetsTest, TheVideoMemoryShowsWholeMebibytesWhileItsSwitchIsOn)
{
    // Set before the build, so that the stored false counts and not the element's default of true.
    PermanentStorage::SetGlobalBool("showVideoMemory", false);
    ObjectSmartPointer<Control> control =
        Build("<VideoMemoryControl><position x='300' y='100'/><variable name='showVideoMemory' defaultValue='true'/>"
              "<font name='money23'/></VideoMemoryControl>");
    Frame off = DrawFrame([&] { control->Draw(); });
    // Samples every seventh pixel across the row at the control's own height; any text drawn there
    // should leave a mark.
    for (int x = 0; x < 800; x += 7)
        ASSERT_EQ(off.Scene(x, 100), BLACK) << x;

    auto used = [] {
        std::string text = VideoMemoryControl::GetText();
        EXPECT_EQ(text.compare(0, 7, "Video: "), 0) << text;
        EXPECT_EQ(text.substr(text.size() - 2), "Mb") << text;
        // The prefix is seven characters long and std::stoi stops at the first non-digit, so
        // "Video: 12Mb" gives 12.
        return std::stoi(text.substr(7));
    };
    int before = used();
    d3d8::IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(
        device.GetD3dDevice()->CreateTexture(1024, 1024, 1, 0, d3d8::D3DFMT_A8R8G8B8, d3d8::D3DPOOL_MANAGED, &texture),
        d3d8::D3D_OK);
    // One level of 1024 x 1024 pixels at 4 bytes each is 4194304 bytes, exactly 4 MiB. Comparing
    // with the earlier reading keeps textures that were already loaded out of the sum.
    EXPECT_EQ(used(), before + 4);
    texture->Release();
    EXPECT_EQ(used(), before);
}

TEST_F(DiagnosticWidgetsTest, EachFreeClickShowsTheNextEffectAndTheLastWrapsToTheFirst)
{
    struct Case {
        const char* effects;
        std::vector<std::string> shown; // after construction and after each click
    };
    // A single effect wraps to itself on each click; with three, the third click leads from
    // "third" back to "first".
    const Case cases[] = {
        {"<effect idEffect='first'/>", {"first", "first", "first"}},
        {"<effect idEffect='first'/><effect idEffect='second'/><effect idEffect='third'/>",
         {"first", "second", "third", "first"}},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> control =
            Build(std::string("<EffectViewerControl>") + c.effects + "</EffectViewerControl>");
        auto viewer = As<EffectViewerControl>(control);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            // The first round checks the state straight after construction, so a list of four
            // names means three clicks.
            if (i > 0)
                Press(control, false);
            EXPECT_EQ(viewer->GetCurrentEffect(), c.shown[i]) << c.effects << " " << i;
            control->Update(0.01f);
            // The one started last plays alone.
            EXPECT_EQ(viewer->GetRunning().Count(), 1u) << c.effects << " " << i;
        }
    }
}

TEST_F(DiagnosticWidgetsTest, TheEffectPlaysInTheMiddleAndATakenClickChangesNothing)
{
    ObjectSmartPointer<Control> control =
        Build("<EffectViewerControl><effect idEffect='first'/><effect idEffect='second'/></EffectViewerControl>");
    auto viewer = As<EffectViewerControl>(control);
    // The effect is advanced a little before the frame is drawn.
    control->Update(0.01f);
    Frame frame = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(frame.Scene(400, 300), WHITE);
    // A point 100 pixels to the left stays black, so the white in the middle is the effect and not
    // a filled screen.
    EXPECT_EQ(frame.Scene(300, 300), BLACK);
    Press(control, true);
    EXPECT_EQ(viewer->GetCurrentEffect(), "first");
}

TEST_F(DiagnosticWidgetsTest, AnEffectViewerNeedsAnEffect)
{
    // The refusal comes while the control is being built, before any click or update.
    EXPECT_EQ(Refusal([] { Build("<EffectViewerControl/>"); }), "Assertion failed in DiagnosticWidgets.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
