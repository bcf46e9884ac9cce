/*
 * Checks how PulseControl and TooltipZoomControl turn elapsed time into a zoom. A message starts a
 * run along a fixed row of key values, and Update then moves along it; without a message the zoom
 * stays as it is. The tests build a control from XML, send to its receiver name, step it by chosen
 * times and compare GetZoom with values worked out from the keys. One test also draws the pulse,
 * and one sends the mouse to a tooltip that has shrunk almost to nothing.
 */
#include "game/widgets/WidgetFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/CommonControls.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/widgets/GameControlFactory.h"
#include "game/widgets/pulsing/PulseControl.h"
#include "game/widgets/pulsing/TooltipZoomControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

class ZoomWidgetsTest : public WidgetTest {
protected:
    // The control types have to be registered before Build can make them from their element names.
    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterCommonControls();
        RegisterGameControls();
    }

    // The result is a weak pointer to the control the caller holds; it is null when the control is
    // not a T.
    template <class T>
    static ObjectWeakPointer<T> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<T>();
    }

    // At (100, 100), a 4-pixel picture 100 pixels further on.
    static ObjectSmartPointer<Control> Pulse(const std::string& pulseTime)
    {
        // Positions add up, so the child's (100, 100) inside a control at (100, 100) puts the
        // picture at (200, 200).
        return Build("<PulseControl pulseTime='" + pulseTime +
                     "'><messageReceiver name='pulse test'/><position x='100' y='100'/>"
                     "<children><StaticTextureControl><position x='100' y='100'/><texture textureId='bubble'/>"
                     "</StaticTextureControl>"
                     "</children></PulseControl>");
    }

    static ObjectSmartPointer<Control> Tooltip(const std::string& showTime, const std::string& zoom = "0.5")
    {
        return Build("<TooltipZoomControl showTime='" + showTime + "' zoom='" + zoom +
                     "'><messageReceiver name='tooltip test'/><position x='100' y='100'/></TooltipZoomControl>");
    }
};

TEST_F(ZoomWidgetsTest, APulseDipsAndSpringsBackOnceOverItsTime)
{
    ObjectSmartPointer<Control> control = Pulse("0.5");
    auto pulse = As<PulseControl>(control);
    // The pointer is used right after this, so a wrong type has to end the test here.
    ASSERT_TRUE(pulse != NULL);
    EXPECT_FLOAT_EQ(pulse->GetZoom(), 1.0f);
    control->Update(0.1f);
    EXPECT_FLOAT_EQ(pulse->GetZoom(), 1.0f) << "no pulse, no change";

    MessageServer::SendMessage("pulse test", "pulse");
    struct Step {
        float dt;
        float zoom;
        bool inPulse;
    };
    // Keys 1, 0.95, 1, 1 spread over the pulse; half-way lies between the
    // keys 0.95 and 1.0 whose gradients are 0 and 0.025.
    const Step steps[] = {
        {1.0f / 6.0f, 0.95f, true},
        {1.0f / 12.0f, 0.971875f, true},
        {0.25f, 1.0f, false},
        {0.25f, 1.0f, false}, // between pulses nothing moves
    };
    for (const Step& s : steps) {
        control->Update(s.dt);
        EXPECT_NEAR(pulse->GetZoom(), s.zoom, 1e-5f) << s.dt;
        EXPECT_EQ(pulse->IsInPulse(), s.inPulse) << s.dt;
    }
    // A finished pulse may be started again.
    MessageServer::SendMessage("pulse test", "pulse");
    // An eighth of a second is a quarter of the pulse, on the way down to 0.95.
    control->Update(0.125f);
    EXPECT_LT(pulse->GetZoom(), 1.0f);
}

TEST_F(ZoomWidgetsTest, APulseRefusesASecondPulseAndOtherMessages)
{
    ObjectSmartPointer<Control> control = Pulse("0.5");
    MessageServer::SendMessage("pulse test", "pulse");
    // No Update came in between, so the first pulse is still running and the second has to be
    // refused.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("pulse test", "pulse"); }),
              "Assertion failed in ZoomWidgets.cpp");
    // An unknown message is reported with the element, its receiver name and the message, so the
    // fault can be found in the screen's XML.
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("pulse test", "beat"); }, "ZoomWidgets.cpp",
                        {"<PulseControl> element \"pulse test\"", "message \"beat\""}));
}

TEST_F(ZoomWidgetsTest, APulsedChildIsDrawnSmallerAboutTheControl)
{
    ObjectSmartPointer<Control> control = Pulse("1");
    // At 0.95 the picture at (200, 200) moves 5 pixels towards the control.
    Frame before = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(before.Scene(201, 201), WHITE);
    EXPECT_EQ(before.Scene(196, 196), BLACK);
    MessageServer::SendMessage("pulse test", "pulse");
    // A third of the pulse of 1 second is the key 0.95. The picture's offset of 100 becomes 95, so
    // its corner moves from 200 to 195: 196 is now covered and 201 is not.
    control->Update(1.0f / 3.0f);
    Frame during = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(during.Scene(196, 196), WHITE);
    EXPECT_EQ(during.Scene(201, 201), BLACK);
}

TEST_F(ZoomWidgetsTest, ATooltipKeepsItsStartingZoomUntilTheFirstMessage)
{
    ObjectSmartPointer<Control> control = Tooltip("0.4");
    auto tooltip = As<TooltipZoomControl>(control);
    // Time alone must not start the run, even though these steps add up to most of the show time.
    for (int i = 0; i < 3; ++i)
        control->Update(0.1f);
    EXPECT_FLOAT_EQ(tooltip->GetZoom(), 0.5f);
}

TEST_F(ZoomWidgetsTest, ATooltipPopsInAndOutAlongItsKeys)
{
    ObjectSmartPointer<Control> control = Tooltip("0.3");
    auto tooltip = As<TooltipZoomControl>(control);
    struct Step {
        const char* message; // sent before the update, or null
        float dt;
        // A zoom of 0 marks a step whose value is not checked.
        float zoom;
    };
    // With a show time of 0.3 the keys are 0.1 apart. "show" passes 0.8 and 1.2 and settles at 1;
    // "hide" swells to 1.2 first and ends at 0.00001.
    const Step steps[] = {
        {"show", 0.1f, 0.8f},
        {nullptr, 0.1f, 1.2f},
        {nullptr, 0.1f, 1.0f},
        {nullptr, 0.5f, 1.0f},
        {"hide", 0.1f, 1.2f},
        {nullptr, 0.2f, 1e-5f},
        {nullptr, 1.0f, 1e-5f},
        // A new message mid-way starts over from its own first key.
        {"show", 0.05f, 0.0f},
        {"hide", 0.0001f, 1.0f},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("tooltip test", s.message);
        control->Update(s.dt);
        if (s.zoom > 0.0f) {
            EXPECT_NEAR(tooltip->GetZoom(), s.zoom, 1e-3f) << (s.message ? s.message : "") << " " << s.dt;
        }
    }
}

TEST_F(ZoomWidgetsTest, ATooltipWithNoShowTimeChangesAtOnce)
{
    // With no time to spread the keys over, the first update goes straight to the last key: 1 for
    // "show", 0.00001 for "hide".
    for (const char* showTime : {"0", "-1"}) {
        ObjectSmartPointer<Control> control = Tooltip(showTime);
        auto tooltip = As<TooltipZoomControl>(control);
        MessageServer::SendMessage("tooltip test", "show");
        control->Update(0.01f);
        EXPECT_FLOAT_EQ(tooltip->GetZoom(), 1.0f) << showTime;
        MessageServer::SendMessage("tooltip test", "hide");
        control->Update(0.01f);
        EXPECT_FLOAT_EQ(tooltip->GetZoom(), 0.00001f) << showTime;
    }
}

TEST_F(ZoomWidgetsTest, ATooltipChecksItsZoomItsStepsAndItsMessages)
{
    EXPECT_EQ(Refusal([] { Tooltip("0.3", "0"); }), "Assertion failed in ZoomWidgets.cpp");
    ObjectSmartPointer<Control> control = Tooltip("0.3");
    // A step must be longer than zero, even while no run is under way.
    EXPECT_EQ(Refusal([&] { control->Update(0.0f); }), "Assertion failed in ZoomWidgets.cpp");
    EXPECT_NE(FailedCheck([] { MessageServer::SendMessage("tooltip test", "pop"); }), "");
}

TEST_F(ZoomWidgetsTest, AHiddenTooltipLetsTheMousePassFarFromIt)
{
    ObjectSmartPointer<Control> control = Tooltip("0.1");
    MessageServer::SendMessage("tooltip test", "hide");
    // Twice the show time, so the zoom has reached its last key before the mouse moves.
    control->Update(0.2f);
    // Mapped back through 0.00001, the pointer lies far beyond any coordinate.
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(700, 500, false));
    // The pointer is 600 pixels to the right of the control; divided by 0.00001 that is about
    // 60,000,000, and no check may fail on so large a number.
    EXPECT_EQ(FailedCheck([&] { control->OnMouseMove(move); }), "");
}

} // namespace

} // namespace CZ_TEST_FILE
