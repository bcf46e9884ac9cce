/*
 * Exercises the controls that pass messages and mouse input on rather than draw. Trees are built
 * from XML, then driven in one of two ways: input goes through a root container where capture and
 * hover matter, or a control is updated and sent events directly. What the controls send is caught
 * by a RecordingReceiver, which appends "name:message" to the test's list, so the order and number
 * of messages can be compared as a whole.
 */
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/frame/Cursor.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/tree/TimedMessageControl.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// Wraps the control in a container, so that presses, releases and moves reach it with the
// container's capture rules applied.
ObjectSmartPointer<ControlContainer> Root(const std::string& control)
{
    return MakeContainer("<ControlContainer>" + control + "</ControlContainer>");
}

// Builds a control with no parent; the test itself then calls its Update or OnMouseMove.
ObjectSmartPointer<Control> BuildControl(const std::string& text)
{
    return CreateControl(ObjectWeakPointer<Control>(), ParseElement(text));
}

// Gives MouseMoveEvent a cursor without pictures for the length of one test. The destructor's body
// runs before the member is destroyed, so the event class is given an empty pointer while the
// cursor still exists.
class CursorScope {
public:
    CursorScope() : cursor(new Cursor(Cursor::WithoutPictures())) { MouseMoveEvent::SetCursor(cursor); }
    ~CursorScope() { MouseMoveEvent::SetCursor(ObjectWeakPointer<Cursor>()); }
    ObjectSmartPointer<Cursor> cursor;
};

TEST(RoutingControlsTest, PositionAnswersItsScreenPosition)
{
    ObjectSmartPointer<Control> tree = BuildControl(R"(<FixedChildrenListControl><position x="100" y="200"/><children>
        <PositionControl><position x="45" y="20"/><messageReceiver name="where"/></PositionControl>
        </children></FixedChildrenListControl>)");
    // The parent's offset is added to the control's own: 100 + 45 = 145 and 200 + 20 = 220.
    EXPECT_EQ(MessageServer::SendMessageReply("where", "get screen pos"), "145,220");
    // An unknown question fails, and so does the known one when it is sent as a plain message,
    // which has no reply to carry the answer.
    EXPECT_EQ(FailureOf([] { MessageServer::SendMessageReply("where", "get state"); }).empty(), false);
    EXPECT_EQ(FailureOf([] { MessageServer::SendMessage("where", "get screen pos"); }).empty(), false);
}

TEST(RoutingControlsTest, TimedMessagesGoAfterTheirDelayOrNotAtAllWhenCleared)
{
    Lines heard;
    RecordingReceiver shop("shop", heard);
    ObjectSmartPointer<Control> timer =
        BuildControl(R"(<TimedMessageControl><messageReceiver name="timer"/></TimedMessageControl>)");
    // The parts are receiver, text and delay in seconds, split at the commas; the spaces inside
    // the text stay. After one update of 0.25 the 0.4 has not passed, after the second, at 0.5, it
    // has.
    MessageServer::SendMessage("timer", "shop, Shop panel out for choose tank, 0.4");
    timer->Update(0.25f);
    EXPECT_EQ(heard, Lines{});
    timer->Update(0.25f);
    EXPECT_EQ(heard, Lines{"shop:Shop panel out for choose tank"});
    timer->Update(1.0f);
    // A message that has gone is not sent again by later updates.
    EXPECT_EQ(heard.size(), 1u);

    MessageServer::SendMessage("timer", "shop, late, 0.4");
    MessageServer::SendMessage("timer", "clear");
    timer->Update(1.0f);
    EXPECT_EQ(heard.size(), 1u);

    // Due in the same update: in the order given.
    MessageServer::SendMessage("timer", "shop, second, 0.3");
    // Its delay is shorter than that of the message before it, yet it arrives after it: both are
    // due within the one update of 0.5, and there the delays no longer decide the order.
    MessageServer::SendMessage("timer", "shop, first, 0.2");
    MessageServer::SendMessage("timer", "shop, third, 0.3");
    timer->Update(0.5f);
    EXPECT_EQ(heard, (Lines{"shop:Shop panel out for choose tank", "shop:second", "shop:first", "shop:third"}));
}

TEST(RoutingControlsTest, MalformedTimedMessagesAreReportedWithTheControlAndTheText)
{
    Lines heard;
    RecordingReceiver shop("shop", heard);
    ObjectSmartPointer<Control> timer =
        BuildControl(R"(<TimedMessageControl><messageReceiver name="timer"/></TimedMessageControl>)");
    // In turn: no comma at all, two parts only, a delay that is no number, an empty rest, and an
    // empty delay.
    const char* const broken[] = {"shop", "shop, no delay", "shop, text, soon", "shop,", "shop, text,"};
    for (const char* text : broken) {
        std::string failure = FailureOf([&] { MessageServer::SendMessage("timer", text); });
        // The report must name the receiver and quote the whole text as it was sent, so that the
        // faulty message can be found in the data.
        EXPECT_NE(failure.find("'timer'"), std::string::npos) << text;
        EXPECT_NE(failure.find(std::string("'") + text + "'"), std::string::npos) << failure;
    }
    // A refused message leaves nothing queued, however long the timer runs on.
    timer->Update(10.0f);
    EXPECT_EQ(heard, Lines{});
}

TEST(RoutingControlsTest, InvisibleAreasTakeOnlyAFreeMouseInsideThem)
{
    // Both child elements count as areas, whatever their names; the point (200, 200) below is
    // taken by the second one.
    ObjectSmartPointer<Control> area = BuildControl(R"(<InvisibleControl>
        <rect x="30" y="0" width="66" height="21"/><other x="200" y="200" width="1" height="1"/></InvisibleControl>)");
    struct Case {
        int x, y;
        bool captured, handledBefore, handled;
    };
    // The left and top edges belong to an area, the right and bottom ones do not: 30 + 66 = 96 and
    // 0 + 21 = 21 are already outside, 95 and 20 still inside. A captured mouse is left unhandled
    // even inside, and a mark set earlier by someone else stays.
    const Case cases[] = {
        {30, 0, false, false, true},   {95, 20, false, false, true}, {96, 0, false, false, false},
        {30, 21, false, false, false}, {29, 5, false, false, false}, {200, 200, false, false, true},
        {40, 5, true, false, false},   {40, 5, false, true, true},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(c.x, c.y, c.captured));
        if (c.handledBefore)
            e->SetMouseHandled();
        area->OnMouseMove(e);
        EXPECT_EQ(e->IsMouseHandled(), c.handled) << c.x << "," << c.y;
    }
    // At least one area is required, and a negative width is refused by Rect itself.
    EXPECT_EQ(FailureOf([] { BuildControl("<InvisibleControl/>"); }).empty(), false);
    EXPECT_EQ(Refusal([] {
                  BuildControl(R"(<InvisibleControl><rect x="0" y="0" width="-1" height="2"/>
        </InvisibleControl>)");
              }),
              "Assertion failed in Rect.h");
}

// The catcher has no area of its own here; its invisible child makes x and y 0..99 the place where
// a click counts.
const char* const CATCH_CLICK = R"(<CatchClickControl><onClick receiver="rec" message="clicked"/><children>
    <InvisibleControl><rect x="0" y="0" width="100" height="100"/></InvisibleControl></children></CatchClickControl>)";

TEST(RoutingControlsTest, CatchClickCountsPressAndReleaseOverAChild)
{
    CursorScope cursor;
    Lines heard;
    RecordingReceiver rec("rec", heard);
    ObjectSmartPointer<ControlContainer> root = Root(CATCH_CLICK);
    struct Case {
        const char* name;
        Point press, release;
        int messages;
    };
    const Case cases[] = {
        {"over, over", Point(10, 10), Point(20, 20), 1},
        {"over, away", Point(10, 10), Point(300, 300), 0},
        {"away, over", Point(300, 300), Point(10, 10), 0},
    };
    // The cases share one tree, so their order matters: a press left over from "over, away" would
    // turn the release over the child in "away, over" into a click.
    for (const Case& c : cases) {
        heard.clear();
        root->OnMouseMove(c.press.x, c.press.y);
        root->OnLeftButtonDown(c.press.x, c.press.y);
        root->OnMouseMove(c.release.x, c.release.y);
        root->OnLeftButtonUp(c.release.x, c.release.y);
        EXPECT_EQ(int(heard.size()), c.messages) << c.name;
    }
    // The hover shows the active cursor, the press the pressed one.
    root->OnMouseMove(10, 10);
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::ACTIVE);
    root->OnLeftButtonDown(10, 10);
    root->OnMouseMove(11, 10);
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::PRESSED);
    root->OnLeftButtonUp(11, 10);
}

TEST(RoutingControlsTest, SensorSaysOnceWhenTheMouseComesAndGoes)
{
    Lines heard;
    RecordingReceiver rec("rec", heard);
    ObjectSmartPointer<ControlContainer> root = Root(R"(<FixedChildrenListControl><children>
        <MouseHandledSensorControl><message receiver="rec" active="in" normal="out"/><children>
        <ProbeControl name="child"><area x="0" y="0" width="100" height="100"/></ProbeControl>
        </children></MouseHandledSensorControl>
        <ProbeControl name="other"><area x="200" y="0" width="100" height="100"/></ProbeControl>
        </children></FixedChildrenListControl>)");
    // Starting outside sends no "out": the first message heard is the "in" of the next move. The
    // second move inside and the update add nothing.
    root->OnMouseMove(400, 300);
    root->OnMouseMove(10, 10);
    root->OnMouseMove(20, 10);
    root->Update(0.1f);
    EXPECT_EQ(heard, Lines{"rec:in"});
    root->OnMouseMove(400, 300);
    root->OnMouseMove(410, 300);
    EXPECT_EQ(heard, (Lines{"rec:in", "rec:out"}));
    // Pressing the child keeps it active while the mouse stays on it.
    heard.clear();
    root->OnMouseMove(10, 10);
    root->OnLeftButtonDown(10, 10);
    root->OnMouseMove(20, 10);
    EXPECT_EQ(heard, Lines{"rec:in"});
    root->OnMouseMove(400, 300);
    root->OnLeftButtonUp(400, 300);
    // Dragging off the child and letting go outside gives one "out" for both steps together.
    EXPECT_EQ(heard, (Lines{"rec:in", "rec:out"}));
    // While another control holds the press, the child under the mouse is
    // not active.
    heard.clear();
    // (250, 10) lies on the other probe, outside the sensor, so that probe takes the press and
    // keeps it while the mouse crosses the child.
    root->OnMouseMove(250, 10);
    root->OnLeftButtonDown(250, 10);
    root->OnMouseMove(10, 10);
    root->OnMouseMove(20, 10);
    EXPECT_EQ(heard, Lines{});
    // Released, the mouse is the child's again.
    root->OnLeftButtonUp(20, 10);
    root->OnMouseMove(21, 10);
    EXPECT_EQ(heard, Lines{"rec:in"});
}

TEST(RoutingControlsTest, IdleListenerSaysIdleOnceAndActiveOnceItEnds)
{
    Lines heard;
    RecordingReceiver rec("rec", heard);
    ObjectSmartPointer<ControlContainer> root = Root(R"(<MouseMovingListenControl time="20.0">
        <messages receiver="rec" onAction="in" onIdle="out"/></MouseMovingListenControl>)");
    // Leaves the listener at 19 of its 20 seconds, one update short of idle.
    for (int i = 0; i < 19; ++i)
        root->Update(1.0f);
    // The root repeats the same position: no activity.
    root->OnMouseMove(0, 0);
    EXPECT_EQ(heard, Lines{});
    // The time reaches 20 and then 21 seconds; the idle message goes once, not with every update
    // past the limit.
    root->Update(1.0f);
    root->Update(1.0f);
    EXPECT_EQ(heard, Lines{"rec:out"});
    root->OnMouseMove(5, 5);
    root->OnMouseMove(6, 5);
    EXPECT_EQ(heard, (Lines{"rec:out", "rec:in"}));
    // Counted anew from the last move: exactly 20 seconds are enough to be idle again.
    for (int i = 0; i < 20; ++i)
        root->Update(1.0f);
    // Buttons count as activity even though the mouse has not moved, and press and release
    // together give a single "in".
    root->OnLeftButtonDown(6, 5);
    root->OnLeftButtonUp(6, 5);
    EXPECT_EQ(heard, (Lines{"rec:out", "rec:in", "rec:out", "rec:in"}));
}

} // namespace

} // namespace CZ_TEST_FILE
