/*
 * Checks two ways of dragging with the mouse: a picture that is picked up and carried, and a
 * sensor that sends a message when a drag passes over it. The picture tests send presses, moves
 * and releases through a root container, then read the picture's screen position and the log of a
 * probe lying under it. The sensor tests hand move events straight to the sensor, which is armed
 * and disarmed by text messages, and compare what a recording receiver heard. Both fixtures
 * rebuild their controls in SetUp, and the table tests call TearDown and SetUp between cases to
 * start afresh.
 */
#include "game/app/messages/MessageServer.h"
#include "game/controls/forms/DragSensorControl.h"
#include "game/controls/pictures/MovableTextureControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "../ControlsFixture.h"
#include "../HoleTexture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// The dragged picture as the factory builds it, made known to the test.
class SeenMovable : public MovableTextureControl {
public:
    SeenMovable(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : MovableTextureControl(parent, xe)
    {
        // The factory creates the control from XML and hands no pointer back, so the constructor
        // leaves a weak one here. A later instance overwrites it.
        Last() = ObjectWeakPointer<MovableTextureControl>(this);
    }
    static ObjectWeakPointer<MovableTextureControl>& Last()
    {
        static ObjectWeakPointer<MovableTextureControl> last;
        return last;
    }
};

// A 100x100 picture with a hole from 40 to 60, at (10, 10) inside a list at
// (100, 0); a probe under it over the screen takes whatever reaches it.
class DragTest : public ControlsTest {
protected:
    ~DragTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        // SetUp runs many times while the table keeps its entries, so the name is added just once.
        if (!table.Has("SeenMovable"))
            table.Add("SeenMovable", &MakeControl<SeenMovable>);
        _shape = ObjectSmartPointer<Texture>(new HoleTexture(100, Rect(40, 40, 20, 20)));
        GetResourceManager().RegisterTexturePath("shape", _shape);
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><position x=\"100\" y=\"0\"/><children>"
                             "<SeenMovable><position x=\"10\" y=\"10\"/><texture textureId=\"shape\"/></SeenMovable>"
                             "<ProbeControl name=\"under\"><area x=\"-100\" y=\"0\" width=\"800\" height=\"600\"/>"
                             "</ProbeControl></children></FixedChildrenListControl></ControlContainer>");
        // Read after MakeContainer, because building the XML is what runs the SeenMovable
        // constructor.
        picture = SeenMovable::Last();
    }

    void TearDown() override
    {
        picture = ObjectWeakPointer<MovableTextureControl>();
        root = ObjectSmartPointer<ControlContainer>();
        _shape = ObjectSmartPointer<Texture>();
        ControlsTest::TearDown();
    }

    ObjectSmartPointer<ControlContainer> root;
    ObjectWeakPointer<MovableTextureControl> picture;

private:
    ObjectSmartPointer<Texture> _shape;
};

TEST_F(DragTest, APressOnThePictureDragsItWithItsGrabOffsetUntilTheRelease)
{
    // The picture starts at screen (110, 10), the list's 100 plus its own 10, so a press at (130,
    // 30) grabs it 20 right and 20 down from its corner. A release at (160, 70) therefore leaves
    // it at (140, 50). The last case ends where it began and is still put down: having moved at
    // all counts, not the distance left at the end.
    struct Case {
        const char* what;
        std::vector<Point> moves; // between the press at (130, 30) and the release
        Point dropped;
    } cases[] = {
        {"moved away", {{150, 60}, {160, 70}}, {140, 50}},
        {"one unit", {{131, 30}}, {111, 10}},
        {"away and back", {{200, 200}, {130, 30}}, {110, 10}},
    };
    bool isFirst = true;
    for (const Case& c : cases) {
        // A dropped picture stays where it was put, so each further case needs a new one at (110,
        // 10).
        if (!isFirst) {
            TearDown();
            SetUp();
        }
        isFirst = false;
        root->OnLeftButtonDown(130, 30);
        EXPECT_TRUE(picture->IsInDragging()) << c.what;
        for (Point p : c.moves)
            root->OnMouseMove(p.x, p.y);
        Point last = c.moves.back();
        root->OnLeftButtonUp(last.x, last.y);
        EXPECT_FALSE(picture->IsInDragging()) << c.what;
        EXPECT_EQ(picture->GetScreenPos(), c.dropped) << c.what;
        // Put down: the pointer moves on alone.
        root->OnMouseMove(400, 400);
        EXPECT_EQ(picture->GetScreenPos(), c.dropped) << c.what;
        EXPECT_EQ(ProbeLinesWith("under:down"), Lines{}) << c.what;
    }
}

TEST_F(DragTest, AClickWithoutMovementPicksThePictureUpAndTheNextClickPutsItDown)
{
    // Press and release at one point, with no move between, leave the picture attached to the
    // pointer. The grab offset of 20 by 20 still holds, so the pointer at (300, 200) puts the
    // corner at (280, 180).
    root->OnLeftButtonDown(130, 30);
    root->OnLeftButtonUp(130, 30);
    EXPECT_TRUE(picture->IsInDragging());
    root->OnMouseMove(300, 200);
    EXPECT_EQ(picture->GetScreenPos(), Point(280, 180)) << "it follows without the button";
    root->OnLeftButtonDown(300, 200);
    EXPECT_EQ(ProbeLinesWith("under:down"), Lines{}) << "the picture still holds the mouse";
    root->OnLeftButtonUp(300, 200);
    EXPECT_FALSE(picture->IsInDragging());
    root->OnMouseMove(500, 500);
    EXPECT_EQ(picture->GetScreenPos(), Point(280, 180));
}

TEST_F(DragTest, APressOnATransparentPixelOrBesideThePictureGoesThrough)
{
    // The first point is pixel (50, 50) of the picture, inside the hole; the second lies outside
    // the picture. From the hole the pointer moves on to pixel (70, 70), which is opaque, yet the
    // picture stays: a drag has to begin with a press on an opaque pixel.
    for (Point p : {Point(160, 60), Point(300, 300)}) {
        ProbeLog().clear();
        root->OnLeftButtonDown(p.x, p.y);
        root->OnMouseMove(p.x + 20, p.y + 20);
        root->OnLeftButtonUp(p.x + 20, p.y + 20);
        EXPECT_EQ(ProbeLinesWith("under:down"), Lines{"under:down"}) << p.x;
        EXPECT_EQ(picture->GetScreenPos(), Point(110, 10));
    }
}

TEST_F(DragTest, TheCursorIsActiveOverThePictureAndPressedWhileDragging)
{
    struct Case {
        bool captured;
        int x;
        bool handled;
        bool cursorSet;
    } cases[] = {
        {false, 130, true, true},   // hovering an opaque pixel
        {false, 160, false, false}, // the hole
        {true, 130, true, false},   // another control holds the press
    };
    for (const Case& c : cases) {
        // The event goes straight to the picture in screen coordinates: x 130 and y 60 are its
        // pixel (20, 50), x 160 is pixel (50, 50) in the hole. With a press held elsewhere the
        // picture still takes the move but leaves the cursor alone.
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(c.x, 60, c.captured));
        picture->OnMouseMove(move);
        EXPECT_EQ(move->IsMouseHandled(), c.handled) << c.x << " " << c.captured;
        EXPECT_EQ(move->IsCursorSet(), c.cursorSet) << c.x << " " << c.captured;
    }
    // Once the picture owns the press, the same kind of captured move is confirmed as its own and
    // sets the cursor.
    root->OnLeftButtonDown(130, 30);
    ObjectSmartPointer<MouseMoveEvent> drag(new MouseMoveEvent(135, 35, true));
    picture->OnMouseMove(drag);
    EXPECT_TRUE(drag->IsCaptureConfirmed());
    EXPECT_TRUE(drag->IsCursorSet());
}

// Arms the sensor again when it hears the drag.
class Rearmer : public RecordingReceiver {
public:
    using RecordingReceiver::RecordingReceiver;
    // Sending "on" from inside the delivery works only if the sensor has disarmed itself before it
    // sends, since "on" to an armed sensor is an assertion failure.
    void ReceiveMessage(const std::string& message) override
    {
        RecordingReceiver::ReceiveMessage(message);
        MessageServer::SendMessage("sensor", "on Recorder/again");
    }
};

class DragSensorTest : public ControlsTest {
protected:
    ~DragSensorTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        sensor =
            BuildAs<DragSensorControl>("<DragSensorControl><messageReceiver name=\"sensor\"/></DragSensorControl>");
    }
    void TearDown() override
    {
        sensor = ObjectSmartPointer<DragSensorControl>();
        ControlsTest::TearDown();
    }

    // Sends one move past the sensor and checks that it leaves the event as it found it, whether
    // or not it fires.
    void Move(bool captured, bool handled)
    {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(10, 10, captured));
        if (handled)
            e->SetMouseHandled();
        sensor->OnMouseMove(e);
        EXPECT_EQ(e->IsMouseHandled(), handled) << "the sensor takes nothing";
        EXPECT_FALSE(e->IsCaptureConfirmed());
    }

    ObjectSmartPointer<DragSensorControl> sensor;
    Lines heard;
};

TEST_F(DragSensorTest, TheFirstFreeMoveWithTheButtonHeldFiresOnce)
{
    RecordingReceiver recorder("Recorder", heard);
    // The first slash ends the receiver's name and the rest is the message, so "drag/start"
    // arrives whole.
    MessageServer::SendMessage("sensor", "on Recorder/drag/start");
    Move(false, false);
    Move(true, true);
    EXPECT_EQ(heard, Lines{}) << "no button held, or the pointer already taken";
    EXPECT_TRUE(sensor->IsArmed());
    Move(true, false);
    EXPECT_EQ(heard, Lines{"Recorder:drag/start"});
    Move(true, false);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(sensor->IsArmed());

    // Disarming drops the waiting message: the free move that follows adds nothing to the one line
    // heard.
    MessageServer::SendMessage("sensor", "on Recorder/x");
    MessageServer::SendMessage("sensor", "off Recorder");
    Move(true, false);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(DragSensorTest, WhoeverHearsTheDragMayArmItAgain)
{
    Rearmer rearmer("Recorder", heard);
    MessageServer::SendMessage("sensor", "on Recorder/first");
    // The first move delivers "first" and arms "again"; the second delivers "again" and arms it
    // once more, which is why the sensor ends up armed.
    Move(true, false);
    Move(true, false);
    EXPECT_EQ(heard, (Lines{"Recorder:first", "Recorder:again"}));
    EXPECT_TRUE(sensor->IsArmed());
}

TEST_F(DragSensorTest, MalformedCommandsAreReported)
{
    // In order: no slash, no receiver, no message, arming twice, disarming an idle sensor, and
    // disarming in the name of another receiver.
    struct Case {
        std::vector<std::string> before;
        std::string message;
    } cases[] = {
        {{}, "on Recorder"},  {{}, "on /message"},
        {{}, "on Recorder/"}, {{"on Recorder/x"}, "on Recorder/y"},
        {{}, "off Recorder"}, {{"on Recorder/x"}, "off Other"},
    };
    bool isFirst = true;
    for (const Case& c : cases) {
        // The fourth case leaves the sensor armed for Recorder, and the "off Recorder" after it
        // would then succeed, so every case gets a new sensor.
        if (!isFirst) {
            TearDown();
            SetUp();
        }
        isFirst = false;
        for (const std::string& m : c.before)
            MessageServer::SendMessage("sensor", m);
        EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("sensor", c.message); }),
                  "Assertion failed in DragSensorControl.cpp")
            << c.message;
    }
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("sensor", "arm"); }).find("arm"), std::string::npos);
}

} // namespace

} // namespace CZ_TEST_FILE
