/*
 * Checks a panel that is shown and hidden by messages, by presses and by its own clock, and the
 * arrow that points from it to a place on the screen. The panel goes from invisible through
 * showing to visible and back through hiding; messages and presses ask for a change and Update
 * carries it through. Listeners write all they receive into one shared list, so a test can check
 * the order of messages across receivers. Drawing is checked by probing single pixels of a
 * rendered frame. A press carries no coordinates, so a move has to come first to say where the
 * mouse is.
 */
#include "game/widgets/WidgetFixture.h"

#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/widgets/pulsing/DirectArrow.h"
#include "game/widgets/pulsing/ExpandingControl.h"
#include "support/Failures.h"

#include <functional>
#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Writes down "name:message" for every message it gets.
class Listener : public MessageReceiver {
public:
    // The base class takes its name from an XML element, so a small document is written around the
    // name.
    Listener(const std::string& name, std::vector<std::string>& heard)
        : MessageReceiver(ObjectSmartPointer<XmlElement>(
              ReadText("<l><messageReceiver name='" + name + "'/></l>")->GetRootElement())),
          _heard(heard)
    {
    }
    void ReceiveMessage(const std::string& message) override { _heard.push_back(GetReceiverName() + ":" + message); }

private:
    // A reference to the fixture's list, which has to outlive the listener.
    std::vector<std::string>& _heard;
};

using State = ExpandingControl;

// Holds the pictures and two listeners that the panels refer to by name: "closer" gets the close
// message, and "paused" gets the pause messages of panels that have a pause element.
class ExpandingControlTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        AddPicture("arrow_left", 8, 4);
        AddPicture("panel top", 20, 20);
        AddPicture("panel bottom", 20, 10);
        AddPicture("decoration", 10, 10);
        closer.reset(new Listener("closer", heard));
        paused.reset(new Listener("paused", heard));
    }

    void TearDown() override
    {
        // The listeners go before the base fixture is torn down, the reverse of the order in
        // SetUp.
        closer.reset();
        paused.reset();
        WidgetTest::TearDown();
    }

    // A white picture.
    void AddPicture(const std::string& name, int width, int height)
    {
        // The file is written first, then loaded as a texture, then registered under the plain
        // name without ".png", which is how the XML refers to it.
        WritePicture(name + ".png", width, height, [](int, int) { return 0xFFFFFFFFu; });
        registered[name] = TextureFactory(
            Description({{"path", folder.File(name + ".png")}, {"upload", "always"}, {"storage", "disk-preload"}}));
        GetResourceManager().RegisterTexturePath(name, registered[name]);
    }

    // A panel at (300, 200) whose arrow points from (100, 500); "inside" and
    // "attributes" add to the element.
    static ObjectSmartPointer<Control> Panel(const std::string& attributes, const std::string& inside)
    {
        // Every panel listens to the name "hint", so a test that builds several should keep only
        // one alive at a time.
        return Build("<ExpandingControl " + attributes +
                     "><position x='300' y='200'/><messageReceiver name='hint'/>"
                     "<directArrow x='100' y='500' arrow='arrow_left' angle='0'/>"
                     "<onClose receiver='closer' message='closed'/>" +
                     inside + "</ExpandingControl>");
    }

    // Showing, hiding and waiting of a quarter, a half and no second.
    static const char* Times() { return "<actionsTime showTime='0.25' hideTime='0.5' waitTime='0'/>"; }

    // The result is weak: the caller has to keep the control itself for as long as the result is
    // used.
    static ObjectWeakPointer<ExpandingControl> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<ExpandingControl>();
    }

    static void MoveTo(ObjectSmartPointer<Control>& control, int x, int y, bool captured = false)
    {
        control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, captured)));
    }
    // Acts at the point of the last MoveTo. The event is returned so that a test can see whether
    // the panel captured it.
    static ObjectSmartPointer<MouseDownEvent> Press(ObjectSmartPointer<Control>& control, bool captured = false)
    {
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(captured));
        control->OnMouseDown(down);
        return down;
    }
    static void Release(ObjectSmartPointer<Control>& control, bool captured)
    {
        control->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(captured)));
    }

    // Shown to the end of its showing.
    static void ShowFully(ObjectSmartPointer<Control>& control)
    {
        // The update of 0.3 s is enough only for a showTime below that, such as the 0.25 of Times.
        // A failed ASSERT_EQ leaves just this helper; the calling test goes on.
        MessageServer::SendMessage("hint", "show");
        control->Update(0.3f);
        ASSERT_EQ(As(control)->GetState(), State::VISIBLE_STATE);
    }

    // Declared before the listeners, so it is destroyed after them and their references stay
    // valid.
    std::vector<std::string> heard;
    std::unique_ptr<Listener> closer;
    std::unique_ptr<Listener> paused;
};

TEST_F(ExpandingControlTest, ThePanelShowsHidesAndSendsItsMessagesOverTime)
{
    ObjectSmartPointer<Control> control = Panel("", std::string(Times()) + "<pause name='paused'/>");
    auto panel = As(control);
    struct Step {
        const char* message; // sent first, or null
        float dt;
        int state;
        std::vector<std::string> heard;
    };
    // The list of heard messages grows from row to row. A close message comes hideTime, 0.5 s,
    // after its "hide": the one sent while showing has waited 0.1 + 0.35 = 0.45 s in the fourth
    // row and is still held back, then 0.55 s in the fifth, where it arrives although the panel
    // stays visible. The later "hide" really hides: "Continue" goes out at once, and after 0.25 +
    // 0.3 = 0.55 s the panel is gone and the close message sent.
    const Step steps[] = {
        {nullptr, 1.0f, State::INVISIBLE_STATE, {}},
        {"show", 0.2f, State::SHOWING_STATE, {"paused:Pause hint"}},
        // "hide" while showing leaves the showing alone but promises a close.
        {"hide", 0.1f, State::VISIBLE_STATE, {"paused:Pause hint"}},
        {nullptr, 0.35f, State::VISIBLE_STATE, {"paused:Pause hint"}},
        {nullptr, 0.1f, State::VISIBLE_STATE, {"paused:Pause hint", "closer:closed"}},
        {"hide", 0.25f, State::HIDING_STATE, {"paused:Pause hint", "closer:closed", "paused:Continue hint"}},
        {nullptr,
         0.3f,
         State::INVISIBLE_STATE,
         {"paused:Pause hint", "closer:closed", "paused:Continue hint", "closer:closed"}},
        // Hidden already: only the close message.
        {"hide",
         0.6f,
         State::INVISIBLE_STATE,
         {"paused:Pause hint", "closer:closed", "paused:Continue hint", "closer:closed", "closer:closed"}},
    };
    int index = 0;
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("hint", s.message);
        // The message goes out before the update, so the whole step already counts for what it
        // started.
        control->Update(s.dt);
        EXPECT_EQ(panel->GetState(), s.state) << index;
        EXPECT_EQ(heard, s.heard) << index;
        ++index;
    }
}

TEST_F(ExpandingControlTest, EachHideWhileVisibleQueuesItsOwnCloseMessage)
{
    ObjectSmartPointer<Control> control = Panel("", Times());
    ShowFully(control);
    // No update lies between the two, yet the second is not merged with the first.
    MessageServer::SendMessage("hint", "hide");
    MessageServer::SendMessage("hint", "hide");
    EXPECT_EQ(As(control)->GetPendingCloseMessages(), 2u);
    // 0.6 s is past the delay of 0.5 s for both, so a single update sends the two messages.
    control->Update(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"closer:closed", "closer:closed"}));
}

TEST_F(ExpandingControlTest, APanelGoneBeforeTheDelayNeverSendsItsCloseMessage)
{
    {
        ObjectSmartPointer<Control> control = Panel("", Times());
        // The panel was never shown, but a "hide" still queues a close message. Only 0.1 of its
        // 0.5 s have passed when the block ends and the panel is destroyed with the message
        // unsent.
        MessageServer::SendMessage("hint", "hide");
        control->Update(0.1f);
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(ExpandingControlTest, TheCurvesRunForwardsWhileShowingAndBackwardsWhileHiding)
{
    // A white decoration at the panel's place that slides in from 200 pixels
    // to the left and fades in, both in straight lines.
    ObjectSmartPointer<Control> control =
        Panel("movable='false'", "<actionsTime showTime='1' hideTime='1' waitTime='0'/>"
                                 "<TextureContainer><texture textureId='decoration' x='0' y='0'/></TextureContainer>"
                                 "<PathMover><point x='-200' y='0'/><point x='0' y='0'/></PathMover>"
                                 "<AlphaChanger><alpha value='0'/><alpha value='1'/></AlphaChanger>");
    // Draws a new frame for every probe. The row y = 205 runs through the middle of the
    // decoration, which is 10 pixels high and stands at y = 200, and stays far from the arrow at y
    // = 500.
    auto pixelAt = [&](int x) { return DrawFrame([&] { control->Draw(); }).Scene(x, 205); };
    EXPECT_EQ(pixelAt(305), BLACK) << "invisible: nothing drawn";
    MessageServer::SendMessage("hint", "show");
    // Before the first update: the curves' first values, all transparent.
    EXPECT_EQ(pixelAt(105), BLACK);
    // Half of the showing: the offset is -100, so the decoration covers x 200 to 210, and the
    // alpha of 0.5 turns white into 0x80. Its final place at 305 is still empty.
    control->Update(0.5f);
    struct Probe {
        int x;
        std::uint32_t colour;
    };
    for (Probe p : {Probe{205, 0x808080u}, Probe{305, BLACK}}) {
        EXPECT_TRUE(Near(pixelAt(p.x), p.colour, 2)) << p.x << " " << std::hex << pixelAt(p.x);
    }
    // 0.5 + 0.6 = 1.1 s is past the showTime of 1, so the curves rest at their last values.
    control->Update(0.6f);
    EXPECT_EQ(pixelAt(305), WHITE) << "visible: in place, opaque";
    MessageServer::SendMessage("hint", "hide");
    // The curves stand at 1 - 0.25 = 0.75: the offset is -50, which puts the decoration at x 250
    // to 260, and the alpha gives 0.75 x 255 = 191, or 0xBF.
    control->Update(0.25f);
    // A quarter of the way back: at three quarters of the curves.
    EXPECT_TRUE(Near(pixelAt(255), 0xBFBFBFu, 2)) << std::hex << pixelAt(255);
    EXPECT_EQ(pixelAt(305), BLACK);
}

TEST_F(ExpandingControlTest, APressOutsideHidesOnlyAfterTheWaitAndOnlyAMovablePanel)
{
    struct Case {
        const char* attributes;
        const char* times;
        bool hides;
    };
    // ShowFully gives the panel 0.3 s in all, which is more than a wait of 0 but far less than one
    // of 5. The third case has no wait, so only its movable='false' can keep it from hiding.
    const Case cases[] = {
        {"", "<actionsTime showTime='0.25' hideTime='0.5' waitTime='0'/>", true},
        {"", "<actionsTime showTime='0.25' hideTime='0.5' waitTime='5'/>", false},
        {"movable='false'", "<actionsTime showTime='0.25' hideTime='0.5' waitTime='0'/>", false},
        // A press that something in front took hides nothing.
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> control = Panel(c.attributes, c.times);
        ShowFully(control);
        // Far from the panel at (300, 200). The press is judged here, so without this move the
        // test would not say where it lands.
        MoveTo(control, 700, 50);
        Press(control);
        // No update follows the press: the state has to change within OnMouseDown.
        EXPECT_EQ(As(control)->GetState() == State::HIDING_STATE, c.hides) << c.attributes << c.times;
    }
    ObjectSmartPointer<Control> control = Panel("", Times());
    ShowFully(control);
    // The only difference from the first case is that the press arrives already captured.
    Press(control, true);
    EXPECT_EQ(As(control)->GetState(), State::VISIBLE_STATE);
}

TEST_F(ExpandingControlTest, TheVisibleTimeHidesOnlyWhenItFallsBelowZero)
{
    // The visible time counts from the "show" and includes the showing itself: 1 - 0.5 - 0.5 is
    // exactly 0, since halves have no rounding error in a float.
    ObjectSmartPointer<Control> control = Panel("visibleTime='1'", Times());
    MessageServer::SendMessage("hint", "show");
    control->Update(0.5f);
    control->Update(0.5f);
    EXPECT_EQ(As(control)->GetState(), State::VISIBLE_STATE) << "exactly 0 does not hide";
    // Spent: it no longer counts, and the panel stays.
    control->Update(5.0f);
    EXPECT_EQ(As(control)->GetState(), State::VISIBLE_STATE);
    // The old panel is released first. An assignment alone would build the new one while the old
    // still lived, and both would answer to "hint".
    control = ObjectSmartPointer<Control>();

    control = Panel("visibleTime='1'", Times());
    MessageServer::SendMessage("hint", "show");
    control->Update(0.5f);
    // 1 - 0.5 - 0.51 = -0.01, just below zero, so this panel starts to hide.
    control->Update(0.51f);
    EXPECT_EQ(As(control)->GetState(), State::HIDING_STATE);
}

TEST_F(ExpandingControlTest, APanelThatHidesByClickHidesATenthAfterTheFirstPress)
{
    ObjectSmartPointer<Control> control = Panel("hideByClick='true'", Times());
    ShowFully(control);
    // Even a press that something else took.
    Press(control, true);
    // 0.05 s is short of the tenth of a second; the next step brings it to 0.11 and the panel
    // hides.
    control->Update(0.05f);
    EXPECT_EQ(As(control)->GetState(), State::VISIBLE_STATE);
    control->Update(0.06f);
    EXPECT_EQ(As(control)->GetState(), State::HIDING_STATE);
}

TEST_F(ExpandingControlTest, ABodyIsDraggedAfterAMoveAndAReleaseWithoutOneKeepsTheDrag)
{
    // The body: the bottom picture (20 x 10) at the top, the stretched top
    // picture below it down to 60.
    ObjectSmartPointer<Control> control = Panel(
        "", std::string(Times()) + "<resizeable textureTopId='panel top' textureBottomId='panel bottom' height='60'/>");
    auto panel = As(control);
    ShowFully(control);
    // The body covers x 300 to 320 and y 200 to 260, so this point lies on it.
    MoveTo(control, 305, 230);
    EXPECT_TRUE(panel->IsMouseOnPanel());
    ObjectSmartPointer<MouseDownEvent> down = Press(control);
    EXPECT_TRUE(down->IsMouseCaptured());
    EXPECT_TRUE(panel->IsInDragging());
    // Releasing without a move leaves the panel attached to the mouse, so a plain click picks it
    // up. It takes a release after a move to put it down.
    Release(control, true);
    EXPECT_TRUE(panel->IsInDragging()) << "no move yet";
    MoveTo(control, 345, 250, true);
    // The mouse went from (305, 230) to (345, 250), by (40, 20), and the panel follows by the same
    // amount from (300, 200).
    EXPECT_EQ(control->GetScreenPos(), Point(340, 220));
    Release(control, true);
    EXPECT_FALSE(panel->IsInDragging());
    // The body went with the panel; the arrow stays at its screen point.
    MoveTo(control, 305, 230);
    // The body now covers x 340 to 360 and y 220 to 280, which leaves out the point where the drag
    // began.
    EXPECT_FALSE(panel->IsMouseOnPanel());
    MoveTo(control, 345, 250);
    EXPECT_TRUE(panel->IsMouseOnPanel());
}

TEST_F(ExpandingControlTest, APanelWithoutABodyIsNeverHitNorDragged)
{
    ObjectSmartPointer<Control> control =
        Panel("", std::string(Times()) +
                      "<TextureContainer><texture textureId='decoration' x='0' y='0'/></TextureContainer>");
    ShowFully(control);
    // This point is on the decoration, but only a resizeable element makes a body. The press
    // therefore counts as one outside the panel and hides it.
    MoveTo(control, 305, 205);
    EXPECT_FALSE(As(control)->IsMouseOnPanel());
    Press(control);
    EXPECT_FALSE(As(control)->IsInDragging());
    EXPECT_EQ(As(control)->GetState(), State::HIDING_STATE);
}

TEST_F(ExpandingControlTest, TheStateMachineRefusesWhatItDoesNotKnow)
{
    ObjectSmartPointer<Control> control = Panel("", Times());
    MessageServer::SendMessage("hint", "show");
    // No update came in between, so the panel is still showing when the second "show" arrives.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("hint", "show"); }), "Assertion failed in ExpandingControl.cpp");
    // For an unknown message and for a panel without its required elements it is enough that
    // something is refused; the text is left open.
    EXPECT_NE(Refusal([] { MessageServer::SendMessage("hint", "blink"); }), "");
    EXPECT_NE(Refusal([] { Build("<ExpandingControl><messageReceiver name='bare'/></ExpandingControl>"); }), "");
}

TEST_F(ExpandingControlTest, AnArrowTurnsByItsAngleOrByTheFirstDirectionItsNameHolds)
{
    for (const char* name : {"arrow_up_left", "arrow_right", "arrow_down", "arrow_plain"})
        AddPicture(name, 8, 4);
    struct Case {
        const char* attributes;
        float angle;
    };
    // An angle given in the XML goes before the name, as the last case shows with 45 instead of
    // 180. "arrow_up_left" holds two directions and gets the 180 of "left", and a name without a
    // direction gives 0.
    const Case cases[] = {
        {"arrow='arrow_left'", 180.0f}, {"arrow='arrow_up_left'", 180.0f}, {"arrow='arrow_right'", 0.0f},
        {"arrow='arrow_down'", 270.0f}, {"arrow='arrow_plain'", 0.0f},     {"arrow='arrow_left' angle='45'", 45.0f},
    };
    for (const Case& c : cases) {
        // The document is kept in a variable because the arrow is handed only a weak pointer to
        // its root element.
        ObjectSmartPointer<XmlDocumentRead> document =
            ReadText(std::string("<directArrow x='1' y='2' ") + c.attributes + "/>");
        DirectArrow arrow(ObjectWeakPointer<XmlElement>(document->GetRootElement()));
        EXPECT_EQ(arrow.GetAngle(), c.angle) << c.attributes;
        EXPECT_EQ(arrow.GetPosition(), Point(1, 2));
    }
}

TEST_F(ExpandingControlTest, TheArrowPulsesBehindItsPoint)
{
    // Pointing right from (400, 300): the 8 x 4 picture lies 15 to 30 pixels
    // behind the point, centred across the axis.
    ObjectSmartPointer<XmlDocumentRead> document =
        ReadText("<directArrow x='400' y='300' arrow='arrow_left' angle='0'/>");
    // The angle of 0 overrides the 180 that the name "arrow_left" would give, so the picture lies
    // to the left of its point.
    DirectArrow arrow(ObjectWeakPointer<XmlElement>(document->GetRootElement()));
    // The picture covers x from 382.9 to 390.1: 388 is inside, 380 just outside.
    Frame still = DrawFrame([&] { arrow.Draw(); });
    // t = 0: from x = 400 - 0.9 * (4 + 15) to 400 - 0.9 * (4 + 15 - 8).
    EXPECT_EQ(still.Scene(388, 300), WHITE);
    EXPECT_EQ(still.Scene(380, 300), BLACK);
    // Half a second takes the pulse from one end to the other. The picture then covers x from
    // 362.6 to 371.4, so 368 is lit and 388, lit before, is dark.
    arrow.Update(0.5f);
    // t = 1: from 400 - 1.1 * (4 + 30) to 400 - 1.1 * (4 + 30 - 8).
    Frame stretched = DrawFrame([&] { arrow.Draw(); });
    EXPECT_EQ(stretched.Scene(368, 300), WHITE);
    EXPECT_EQ(stretched.Scene(388, 300), BLACK);
}

} // namespace

} // namespace CZ_TEST_FILE
