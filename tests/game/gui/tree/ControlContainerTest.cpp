#include "game/app/frame/Cursor.h"
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/WindowInput.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Two probes side by side, "front" first (on top) over x 0..99, "back" under
// it over x 50..199, both y 0..99.
const char* const TWO_PROBES = R"(<ControlContainer><FixedChildrenListControl><children>
    <ProbeControl name="front" cursor="true"><area x="0" y="0" width="100" height="100"/></ProbeControl>
    <ProbeControl name="back" cursor="true" keys="true"><area x="50" y="0" width="150" height="100"/></ProbeControl>
</children></FixedChildrenListControl></ControlContainer>)";

Lines TakeLog()
{
    Lines log = ProbeLog();
    ProbeLog().clear();
    return log;
}

class CursorScope {
public:
    CursorScope() : cursor(new Cursor(Cursor::WithoutPictures())) { MouseMoveEvent::SetCursor(cursor); }
    ~CursorScope() { MouseMoveEvent::SetCursor(ObjectWeakPointer<Cursor>()); }
    ObjectSmartPointer<Cursor> cursor;
};

TEST(ControlContainerTest, PressCapturesInFrontAndReleaseEndsIt)
{
    CursorScope cursor;
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    // Both areas hold (60, 10): only the front probe takes the press.
    root->OnLeftButtonDown(60, 10);
    EXPECT_EQ(TakeLog(), Lines{"front:down"});
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::PRESSED);
    // The front probe keeps the press outside itself; the back one hovers.
    root->OnMouseMove(150, 10);
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::ACTIVE);
    EXPECT_EQ(TakeLog(), Lines{"front:leave"});
    root->OnMouseMove(60, 10);
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::PRESSED);
    root->OnMouseMove(150, 10);
    TakeLog();
    root->OnLeftButtonUp(150, 10);
    EXPECT_EQ(TakeLog(), (Lines{"front:up pressed", "back:up"}));
    // Released: the back probe hovers now.
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::ACTIVE);
    root->OnMouseMove(300, 300);
    EXPECT_EQ(cursor.cursor->GetCurrent(), Cursor::NORMAL);
    EXPECT_EQ(TakeLog(), Lines{"back:leave"});
}

TEST(ControlContainerTest, PressOutsideEveryControlStaysFree)
{
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    root->OnLeftButtonDown(500, 500);
    root->OnLeftButtonDown(10, 10); // a second press without a release only moves
    EXPECT_EQ(TakeLog(), Lines{});
    root->OnLeftButtonUp(10, 10);
    EXPECT_EQ(TakeLog(), (Lines{"front:up", "back:up"}));
}

TEST(ControlContainerTest, KeysCharactersAndWheelArriveAsEvents)
{
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    root->OnMouseMove(10, 10);
    TakeLog();
    root->OnInputMessage(Message("KeyPress", "-37"));
    // The front probe does not take the key, the back one does.
    EXPECT_EQ(TakeLog(), (Lines{"front:key 37", "back:key 37"}));
    root->OnInputMessage(Message("KeyPress", "97"));
    EXPECT_EQ(TakeLog(), Lines{});
    // The mouse is over the front probe, which covers the back one.
    root->OnInputMessage(Message("MouseWheel", "true"));
    root->OnInputMessage(Message("MouseWheel", "false"));
    EXPECT_EQ(TakeLog(), (Lines{"front:wheel +1", "front:wheel -1"}));
    root->OnRightButtonDown(0, 0);
    EXPECT_EQ(TakeLog(), Lines{"front:right"});
    root->OnInputMessage(Message("Other", "1"));
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST(ControlContainerTest, BadInputMessagesAndStepsFail)
{
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    struct Case {
        const char* name;
        const char* value;
        const char* failure;
    } cases[] = {
        {"KeyPress", "-256", "Assertion failed in ControlContainer.cpp"},
        {"KeyPress", "256", "Assertion failed in ControlContainer.cpp"},
        {"MouseWheel", "up", ""},
    };
    for (const Case& c : cases) {
        std::string failure = Refusal([&] { root->OnInputMessage(Message(c.name, c.value)); });
        if (*c.failure)
            EXPECT_EQ(failure, c.failure) << c.value;
        else
            EXPECT_NE(failure, "") << c.value;
    }
    EXPECT_EQ(Refusal([&] { root->Update(0); }), "Assertion failed in ControlContainer.cpp");
    // The container stays usable after a failed entry.
    TakeLog();
    root->Update(2.5f);
    EXPECT_EQ(TakeLog(), (Lines{"front:update 1.000000", "back:update 1.000000"}));
}

// Sends a message into the container while the container handles one.
class Reentering : public MessageReceiver {
public:
    explicit Reentering(ObjectWeakPointer<ControlContainer> root)
        : MessageReceiver(ParseElement("<c><messageReceiver name=\"reenter\"/></c>")), _root(root)
    {
    }
    void ReceiveMessage(const std::string&) override { _root->OnMouseMove(1, 1); }

private:
    ObjectWeakPointer<ControlContainer> _root;
};

TEST(ControlContainerTest, PostedMessagesWaitForTheEndOfTheEntry)
{
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    ObjectSmartPointer<Reentering> receiver(new Reentering(root));
    // Delivered after the entry, the nested entry is a fresh one and works.
    MessageServer::SendMessage("post:reenter", "go");
    root->Update(0.5f);
    EXPECT_EQ(TakeLog(), (Lines{"front:update 0.500000", "back:update 0.500000"}));
}

TEST(WindowInputTest, MapsWindowPointsIntoTheScene)
{
    struct Case {
        int wx, wy;
        bool wide;
        Rect area;
        Point gui;
    } cases[] = {
        {10, 0, false, Rect(), Point(10, 599)},
        {0, 599, false, Rect(), Point(0, 0)},
        {160, 720, true, Rect(160, 0, 960, 720), Point(0, 0)},
        {1120, 0, true, Rect(160, 0, 960, 720), Point(800, 600)},
        {640, 360, true, Rect(160, 0, 960, 720), Point(400, 300)},
        {100, 360, true, Rect(160, 0, 960, 720), Point(-50, 300)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowInput::MapWindowPoint(c.wx, c.wy, c.wide, c.area), c.gui) << c.wx << "," << c.wy;
}

TEST(WindowInputTest, WheelUnitsBecomeStepsAndKeysMessages)
{
    ObjectSmartPointer<ControlContainer> root = MakeContainer(TWO_PROBES);
    ControlContainer::SetCurrent(root);
    WindowInput input;
    input.OnMouseMove(10, 589); // GUI (10, 10), over the front probe
    TakeLog();
    input.OnMouseWheel(60);
    EXPECT_EQ(TakeLog(), Lines{});
    input.OnMouseWheel(60);
    EXPECT_EQ(TakeLog(), Lines{"front:wheel +1"});
    input.OnMouseWheel(240);
    EXPECT_EQ(TakeLog(), (Lines{"front:wheel +1", "front:wheel +1"}));
    input.OnMouseWheel(-100);
    input.OnMouseWheel(100);
    EXPECT_EQ(TakeLog(), Lines{});
    input.OnKey(-13);
    EXPECT_EQ(TakeLog(), (Lines{"front:key 13", "back:key 13"}));
    // Button messages use the last mapped position; a second press is ignored.
    input.OnLeftButtonDown();
    input.OnLeftButtonDown();
    input.OnLeftButtonUp();
    EXPECT_EQ(TakeLog(), (Lines{"front:down", "front:up pressed", "back:up"}));
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>());
    // Without a tree only the bookkeeping runs.
    input.OnMouseWheel(120);
    input.OnLeftButtonDown();
    EXPECT_EQ(input.GetMousePos(), Point(10, 10));
}

} // namespace

} // namespace CZ_TEST_FILE
