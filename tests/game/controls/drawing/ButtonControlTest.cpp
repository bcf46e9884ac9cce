/*
 * Drives buttons and tabs with mouse input and compares what they send, play and draw with
 * expected lines. The fixture registers log-writing pictures and a ButtonBench, which builds a
 * control in front of a probe and gathers messages and sounds. Most input enters through the
 * bench's root; a few tests hand an event straight to the control to set its flags beforehand.
 * Tests go step by step, each step starting from the state the last one left, and empty the logs
 * between steps. The tab tests extend the button fixture, and a last test checks TabOrder without
 * any controls.
 */
#include "game/controls/forms/ButtonControl.h"
#include "game/controls/ControlsFixture.h"
#include "game/controls/forms/MessageButtonControl.h"
#include "game/controls/forms/OneTabControl.h"
#include "game/controls/forms/TabOrder.h"
#include "game/gui/ButtonBench.h"
#include "game/gui/ButtonPicture.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Buttons and tabs at (100, 100) in front of a probe that takes whatever
// reaches it; input goes through the root container. Messages go to the
// receiver "owner"; sounds are heard on the capture sink.
class ButtonControlTest : public ControlsTest {
protected:
    ~ButtonControlTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        // At (100, 100) a button picture of 50 by 20 reaches to (150, 120), so the tests use (110,
        // 110) as a point on it and (300, 300) as one beside it.
        for (const char* name : {"c_normal", "c_active", "c_pressed", "c_disabled", "c_frame"})
            ButtonPicture::Register(name, 50, 20);
        // Tabs opaque but for a strip of 10 at either end.
        for (const char* name : {"t_front", "t_rear", "t_active"})
            ButtonPicture::Register(name, 100, 30, Rect(10, 0, 80, 30));
        ButtonPicture::Register("t_child", 10, 10);
        bench.reset(new ButtonBench({"button_active", "button_pressed", "hover"}));
        // The picture log is static and outlives a test, so lines from an earlier one are dropped
        // here.
        ButtonPicture::Log().clear();
    }
    void TearDown() override
    {
        // The bench is a member and would otherwise live on past TearDown, so its controls are let
        // go while the base fixture is still set up.
        bench.reset();
        ControlsTest::TearDown();
    }

    static std::string ButtonXml(const std::string& name, const std::string& more)
    {
        return "<" + name +
               "><position x=\"100\" y=\"100\"/>"
               "<textures normalId=\"c_normal\" activeId=\"c_active\" pressedId=\"c_pressed\" "
               "disabledId=\"c_disabled\"/>" +
               more + "</" + name + ">";
    }

    using ControlsTest::Build;

    // This overload would hide the base class's Build, which takes XML alone; the using
    // declaration above keeps both. The bench owns the control, and the caller gets a weak pointer
    // that does not keep it alive.
    template <class T>
    ObjectWeakPointer<T> Build(const std::string& name, const std::string& element)
    {
        return bench->Build<T>(name, element);
    }
    // Reading the events also empties them, so a bare call serves to discard what came before.
    Lines Events() { return bench->Events(); }
    void Click(int x, int y) { bench->Click(x, y); }

    std::unique_ptr<ButtonBench> bench;
};

const char* const EVENTS =
    "<events receiver=\"owner\" onActive=\"A\" onPressed=\"P\" onNormal=\"N\" onDisabled=\"D\"/>";

TEST_F(ButtonControlTest, AButtonGoesThroughItsStatesWithItsEventsSoundsAndClick)
{
    ObjectWeakPointer<MessageButtonControl> button = Build<MessageButtonControl>(
        "MessageButtonControl",
        ButtonXml("KeptMessageButtonControl", std::string(EVENTS) + "<message value=\"click\" receiver=\"owner\"/>"));
    using S = ButtonControl::State;
    // The order of the steps matters. A button left while held remembers the press: coming back
    // makes it Pressed again, and a release on it clicks, while a release elsewhere sends no
    // click. Enabling it under a resting pointer gives Normal; it takes the next move, to (111,
    // 111), to light it up. Setting Normal again is announced too, as "release off" shows with a
    // second N.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines events;
        S state;
    } steps[] = {
        {"hover", [&] { bench->root->OnMouseMove(110, 110); }, {"owner:A", "sound button_active"}, S::ACTIVE},
        {"press", [&] { bench->root->OnLeftButtonDown(110, 110); }, {"owner:P", "sound button_pressed"}, S::PRESSED},
        {"off while held", [&] { bench->root->OnMouseMove(300, 300); }, {"owner:N"}, S::NORMAL},
        {"back while held",
         [&] { bench->root->OnMouseMove(110, 110); },
         {"owner:P", "sound button_pressed"},
         S::PRESSED},
        // The click after the return to Normal, before the move that hovers again.
        {"release on it",
         [&] { bench->root->OnLeftButtonUp(110, 110); },
         {"owner:N", "owner:click", "owner:A", "sound button_active"},
         S::ACTIVE},
        {"press again",
         [&] { bench->root->OnLeftButtonDown(110, 110); },
         {"owner:P", "sound button_pressed"},
         S::PRESSED},
        {"off", [&] { bench->root->OnMouseMove(300, 300); }, {"owner:N"}, S::NORMAL},
        {"release off", [&] { bench->root->OnLeftButtonUp(300, 300); }, {"owner:N"}, S::NORMAL},
        {"a press beside it", [&] { Click(300, 300); }, {"under:down"}, S::NORMAL},
        {"disabled", [&] { button->SetDisabledState(); }, {"owner:D"}, S::DISABLED},
        // A disabled button swallows presses on its picture and says nothing.
        {"press disabled", [&] { Click(110, 110); }, {}, S::DISABLED},
        {"enabled", [&] { button->SetNormalState(); }, {"owner:N"}, S::NORMAL},
        {"hover again", [&] { bench->root->OnMouseMove(111, 111); }, {"owner:A", "sound button_active"}, S::ACTIVE},
        {"leave", [&] { bench->root->OnMouseMove(300, 300); }, {"owner:N"}, S::NORMAL},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Events(), step.events) << step.what;
        EXPECT_EQ(button->GetState(), step.state) << step.what;
    }
}

TEST_F(ButtonControlTest, EventsAndSoundsFollowTheirElements)
{
    // Without a <sounds> element the button plays button_active on hover; "null" silences it, and
    // another id replaces it.
    struct Case {
        const char* more;
        Lines hover;
    } cases[] = {
        {"", {"sound button_active"}},
        {"<sounds activeId=\"null\" pressedId=\"null\"/>", {}},
        {"<sounds activeId=\"hover\" pressedId=\"null\"/>", {"sound hover"}},
        {"<events receiver=\"owner\" onActive=\"in\" onPressed=\"\" onNormal=\"\" onDisabled=\"\"/>",
         {"owner:in", "sound button_active"}},
    };
    for (const Case& c : cases) {
        Build<ButtonControl>("ButtonControl", ButtonXml("KeptButtonControl", c.more));
        // Drops whatever building the button wrote, so that the hover stands alone.
        Events();
        bench->root->OnMouseMove(110, 110);
        EXPECT_EQ(Events(), c.hover) << c.more;
        // An empty event text is sent too.
        bench->root->OnMouseMove(300, 300);
        // A button without an <events> element sends nothing on leaving, hence the two
        // expectations.
        EXPECT_EQ(Events(), std::string(c.more).find("events") != std::string::npos ? Lines{"owner:"} : Lines{})
            << c.more;
    }
}

TEST_F(ButtonControlTest, AButtonUnderAHandledMouseGoesBackToNormal)
{
    ObjectWeakPointer<ButtonControl> button =
        Build<ButtonControl>("ButtonControl", ButtonXml("KeptButtonControl", EVENTS));
    bench->root->OnMouseMove(110, 110);
    Events();
    // The event goes straight to the button, because it must be marked as handled before the
    // button sees it. The button is Active at this point, so the return to Normal is a real change
    // and sends N.
    ObjectSmartPointer<MouseMoveEvent> handled(new MouseMoveEvent(110, 110, false));
    handled->SetMouseHandled();
    button->OnMouseMove(handled);
    EXPECT_EQ(button->GetState(), ButtonControl::NORMAL);
    EXPECT_EQ(Events(), Lines{"owner:N"});
    // A move that another control has taken: back to Normal too, instead of a failure.
    bench->root->OnMouseMove(110, 110);
    Events();
    // The third argument says that the mouse is already captured. The second hover above is needed
    // to make the button Active again.
    ObjectSmartPointer<MouseMoveEvent> taken(new MouseMoveEvent(110, 110, true));
    EXPECT_EQ(Refusal([&] { button->OnMouseMove(taken); }), "");
    EXPECT_EQ(button->GetState(), ButtonControl::NORMAL);
    EXPECT_EQ(Events(), Lines{"owner:N"});
}

TEST_F(ButtonControlTest, TheFrameIsDrawnOverTheButtonAtItsOffset)
{
    Build<ButtonControl>("ButtonControl",
                         "<KeptButtonControl><position x=\"100\" y=\"100\"/><textures normalId=\"c_normal\" "
                         "activeId=\"c_active\" pressedId=\"c_pressed\" frameId=\"c_frame\" frameX=\"-5\" "
                         "frameY=\"3\"/></KeptButtonControl>");
    ButtonPicture::Log().clear();
    bench->root->Draw();
    // The frame comes last and so lies on top, at (100, 100) + (-5, 3) = (95, 103).
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"c_normal 100,100 1.00", "c_frame 95,103 1.00"}));
}

TEST_F(ButtonControlTest, AFlashingButtonFlashesOnlyWhileNormal)
{
    Build<ButtonControl>("ButtonControl",
                         ButtonXml("KeptButtonControl", "<flashing period=\"1.0\" maxAlpha=\"0.5\"/>"));
    bench->root->Update(1.0f);
    bench->root->Update(0.5f);
    ButtonPicture::Log().clear();
    bench->root->Draw();
    // After 1.5 seconds in all, the active picture lies over the normal one at 0.50, the full
    // maxAlpha.
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"c_normal 100,100 1.00", "c_active 100,100 0.50"}));
}

TEST_F(ButtonControlTest, DisablingAButtonWithoutADisabledPictureFails)
{
    // The disabled picture may be left out: building succeeds, and the failure comes when the
    // button is told to become disabled.
    ObjectWeakPointer<ButtonControl> button = Build<ButtonControl>(
        "ButtonControl", "<KeptButtonControl><textures normalId=\"c_normal\" activeId=\"c_active\" "
                         "pressedId=\"c_pressed\"/></KeptButtonControl>");
    EXPECT_EQ(Refusal([&] { button->SetDisabledState(); }), "Assertion failed in ButtonControl.cpp");
}

TEST_F(ButtonControlTest, TheCommonFactoryKnowsTheButtonsAndTheTab)
{
    struct Case {
        const char* xml;
        bool isMessageButton;
    } cases[] = {
        {"<ButtonControl><textures normalId=\"c_normal\" activeId=\"c_active\" pressedId=\"c_pressed\"/>"
         "</ButtonControl>",
         false},
        {"<MessageButtonControl><textures normalId=\"c_normal\" activeId=\"c_active\" pressedId=\"c_pressed\"/>"
         "<message value=\"hide\" receiver=\"null\"/></MessageButtonControl>",
         true},
    };
    for (const Case& c : cases) {
        // This is the base fixture's Build, which goes through the common factory and bypasses the
        // bench.
        ObjectSmartPointer<Control> control = Build(c.xml);
        // A message button is also a ButtonControl, so this holds for both cases and the next
        // check tells them apart.
        EXPECT_TRUE(control != NULL && control.IsKindOf<ButtonControl>()) << c.xml;
        EXPECT_EQ(control.IsKindOf<MessageButtonControl>(), c.isMessageButton) << c.xml;
    }
    EXPECT_TRUE(Build("<OneTabControl><textures frontId=\"t_front\" rearId=\"t_rear\" activeId=\"t_active\"/>"
                      "</OneTabControl>")
                    .IsKindOf<OneTabControl>());
}

class OneTabControlTest : public ButtonControlTest {
protected:
    ~OneTabControlTest() noexcept override {}

    void SetUp() override
    {
        ButtonControlTest::SetUp();
        tab = Build<OneTabControl>("OneTabControl",
                                   "<KeptOneTabControl><position x=\"100\" y=\"100\"/>"
                                   "<textures frontId=\"t_front\" rearId=\"t_rear\" activeId=\"t_active\"/><children>"
                                   "<StaticTextureControl><position x=\"20\" y=\"5\"/><texture textureId=\"t_child\"/>"
                                   "</StaticTextureControl></children></KeptOneTabControl>");
    }

    // Gives the names of the pictures drawn, in drawing order. A log line such as "c_normal
    // 100,100 1.00" is cut at its first blank to "c_normal", and the names are joined with " + ".
    std::string Shown()
    {
        ButtonPicture::Log().clear();
        bench->root->Draw();
        std::string shown;
        for (const std::string& line : ButtonPicture::Log())
            shown += (shown.empty() ? "" : " + ") + line.substr(0, line.find(' '));
        return shown;
    }

    // A move given to the tab alone: whether it set the cursor.
    bool SetsCursor(int x, int y, bool isCaptured = false)
    {
        // A new event for each call, since the cursor flag stays on the event once set.
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, isCaptured));
        tab->OnMouseMove(e);
        return e->IsCursorSet();
    }

    ObjectWeakPointer<OneTabControl> tab;
};

TEST_F(OneTabControlTest, ARearTabLightsUpUnderThePointerAndHoldsPressesOnItsPicture)
{
    using S = OneTabControl::TabState;
    EXPECT_EQ(Shown(), "t_rear + t_child");
    // The tab's picture is opaque from x 110 to 190 on screen. A pointer at 150 is therefore on
    // it, while 105 lies inside the tab's rectangle but on the transparent strip, where a press
    // goes through to the probe.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines events;
        S state;
        const char* shown;
    } steps[] = {
        {"hover", [&] { bench->root->OnMouseMove(150, 110); }, {}, S::ACTIVE, "t_active + t_child"},
        {"press", [&] { Click(150, 110); }, {}, S::ACTIVE, "t_active + t_child"},
        {"onto its transparent edge", [&] { bench->root->OnMouseMove(105, 110); }, {}, S::REAR, "t_rear + t_child"},
        {"press on the edge", [&] { Click(105, 110); }, {"under:down"}, S::REAR, "t_rear + t_child"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Events(), step.events) << step.what;
        EXPECT_EQ(tab->GetTabState(), step.state) << step.what;
        EXPECT_EQ(Shown(), step.shown) << step.what;
    }
    EXPECT_TRUE(SetsCursor(150, 110));
    EXPECT_EQ(tab->GetTabState(), S::ACTIVE);
}

TEST_F(OneTabControlTest, AFrontTabTakesPressesButKeepsTheCursor)
{
    tab->SetTabState(OneTabControl::FRONT);
    EXPECT_FALSE(SetsCursor(150, 110));
    EXPECT_EQ(tab->GetTabState(), OneTabControl::FRONT);
    EXPECT_EQ(Shown(), "t_front + t_child");
    SetsCursor(150, 110);
    // A press carries no position, so the move just before it is what tells the tab that the
    // pointer is on it.
    ObjectSmartPointer<MouseDownEvent> press(new MouseDownEvent(false));
    tab->OnMouseDown(press);
    EXPECT_TRUE(press->IsMouseCaptured());
    // Both sides record the capture: the event, so that others can see it, and the tab itself.
    EXPECT_TRUE(tab->IsMouseCapturedByThis());
}

TEST_F(OneTabControlTest, UnreportedPointersAndTakenMovesLeaveTheTabRear)
{
    // The tab set made the tab under the pointer Rear again after its call.
    tab->SetTabState(OneTabControl::FRONT);
    SetsCursor(150, 110);
    tab->SetTabState(OneTabControl::REAR);
    // No move has reached the tab since it was made Rear by the call, so it has not become Active
    // and must let the press go without failing.
    ObjectSmartPointer<MouseDownEvent> press(new MouseDownEvent(false));
    EXPECT_EQ(Refusal([&] { tab->OnMouseDown(press); }), "");
    EXPECT_FALSE(press->IsMouseCaptured());
    EXPECT_EQ(tab->GetTabState(), OneTabControl::REAR);
    // Active, then another control takes the mouse.
    SetsCursor(150, 110);
    // Stops the test here if the tab is not Active, since finding it Rear at the end would then
    // prove nothing.
    ASSERT_EQ(tab->GetTabState(), OneTabControl::ACTIVE);
    EXPECT_EQ(Refusal([&] { SetsCursor(150, 110, true); }), "");
    EXPECT_EQ(tab->GetTabState(), OneTabControl::REAR);
}

TEST(TabOrderTest, AnOrderIsValidWhenItIsAPermutationOfTheTabs)
{
    // With three tabs a valid order holds 0, 1 and 2 once each. {0, 1, 1} has the right length but
    // repeats a tab, {1, 2, 3} has no repeats but leaves the range, and {0, 1, 2, 0} is too long.
    struct Case {
        std::vector<int> order;
        bool isValid;
    } cases[] = {
        {{2, 0, 1}, true}, {{0, 1, 2}, true}, {{0, 1, 1}, false},    {{1, 2, 3}, false},
        {{0, 1}, false},   {{}, false},       {{0, 1, 2, 0}, false}, {{-1, 0, 1}, false},
    };
    TabOrder order(3);
    for (const Case& c : cases) {
        // SetOrder takes a bad order without complaint; validity is judged when it is asked for.
        order.SetOrder(c.order);
        EXPECT_EQ(order.IsOrderValid(), c.isValid) << ::testing::PrintToString(c.order);
    }
    order.ResetOrder();
    EXPECT_EQ(order.GetOrder(), (std::vector<int>{0, 1, 2}));

    TabOrder none(0);
    // An order of no tabs can be created, but resetting it is refused.
    EXPECT_EQ(Refusal([&] { none.ResetOrder(); }), "Assertion failed in TabOrder.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
