/*
 * Checks which control gets a mouse press, move or release when containers clip, mask, scale, turn
 * or shift their children, and that bad descriptions are refused. Most click tests build a tree
 * from XML with Make and press through the root container with Click, which reads the answer from
 * the shared probe log. Where the event's own state matters, the control is built alone and handed
 * event objects, so that their flags and position can be read afterwards. A full-screen probe
 * behind the container shows what was let through, so an empty answer means that the container
 * kept the press itself.
 */
#include "game/controls/pictures/RaisingTextureControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "../ControlsFixture.h"
#include "../HoleTexture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// A probe named "child" with its area in its own coordinates.
std::string Child(int x, int y, int width, int height, int areaX = 0, int areaY = 0)
{
    return "<ProbeControl name=\"child\"><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><area x=\"" + std::to_string(areaX) + "\" y=\"" + std::to_string(areaY) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/></ProbeControl>";
}

// The container under test at (100, 100) with its children, before a probe
// "under" that covers the screen; "shape" is a 100x100 picture with a
// transparent hole from 40 to 60.
class ContainerInputTest : public ControlsTest {
protected:
    ~ContainerInputTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        _shape = ObjectSmartPointer<Texture>(new HoleTexture(100, Rect(40, 40, 20, 20)));
        // Descriptions refer to the picture as textureId="shape", so the name has to be registered
        // before a test builds one. The hole covers 40 to 59 on both axes: with the container at
        // (100, 100), a click at (150, 150) falls on picture pixel (50, 50), inside it.
        GetResourceManager().RegisterTexturePath("shape", _shape);
    }

    void TearDown() override
    {
        // The order mirrors the set-up: the controls built on the picture go first, then the
        // picture, and the base fixture closes last.
        root = ObjectSmartPointer<ControlContainer>();
        _shape = ObjectSmartPointer<Texture>();
        ControlsTest::TearDown();
    }

    // The element's name and attributes, its own child elements, its children.
    void Make(const std::string& head, const std::string& own, const std::string& children)
    {
        // Lets the previous tree go before the next is built. The assignment below evaluates its
        // right side first, so without this line both trees would exist while the new one is made.
        root = ObjectSmartPointer<ControlContainer>();
        // The closing tag needs the bare element name: "ZoomControl zoom="2"" gives "ZoomControl".
        // A head without attributes has no blank, find returns npos, and substr then keeps the
        // whole string.
        std::string name = head.substr(0, head.find(' '));
        root =
            MakeContainer("<ControlContainer><FixedChildrenListControl><children><" + head +
                          "><position x=\"100\" y=\"100\"/>" + own + "<children>" + children + "</children></" + name +
                          "><ProbeControl name=\"under\"><area x=\"0\" y=\"0\" width=\"800\" "
                          "height=\"600\"/></ProbeControl></children></FixedChildrenListControl>"
                          "</ControlContainer>");
    }

    // Which probes took a click at the point.
    Lines Click(int x, int y)
    {
        // Without this the answer would include the presses of earlier clicks.
        ProbeLog().clear();
        root->OnLeftButtonDown(x, y);
        // The release ends the press, so that a control which captured the mouse doesn't keep it
        // for the next click on the same tree.
        root->OnLeftButtonUp(x, y);
        return ProbeLinesWith(":down");
    }

    ObjectSmartPointer<ControlContainer> root;

private:
    ObjectSmartPointer<Texture> _shape;
};

// Whole lists are compared, so CHILD means that the child took the press and nobody else did; a
// press that also reached "under" would add a line and fail.
const Lines CHILD{"child:down"};
const Lines UNDER{"under:down"};
const Lines NOBODY{};

// The points sit on both sides of each edge. A 50 wide frame at 100 covers 100 to 149, so 149
// reaches the child and 150 goes to "under", though the child itself runs on to 199. Frames and
// masks differ at (110, 110), an opaque pixel of the picture: the texture frame keeps the press,
// while the texture mask only shuts its child off and leaves the press to "under".
TEST_F(ContainerInputTest, FramesAndMasksLetTheMouseReachTheirChildrenOnlyInsideThem)
{
    struct Point2 {
        int x, y;
        Lines reached;
    };
    struct Case {
        const char* head;
        std::string own;
        std::string children;
        std::vector<Point2> clicks;
    } cases[] = {
        // A child reaching past the frame: its outside part takes nothing.
        {"RectangleFrameControl width=\"50\" height=\"50\"",
         "",
         Child(0, 0, 100, 100),
         {{120, 120, CHILD}, {149, 149, CHILD}, {150, 120, UNDER}, {170, 170, UNDER}}},
        // The opaque border is the frame's; the window lets through.
        {"TextureFrameControl",
         "<texture textureId=\"shape\"/>",
         Child(0, 0, 100, 100),
         {{110, 110, NOBODY}, {150, 150, CHILD}, {300, 300, UNDER}}},
        // The rectangle takes what its children leave, inside itself.
        {"ColorRectangleControl",
         "<rectangle width=\"50\" height=\"50\"/><color value=\"#FF0000\"/>",
         Child(0, 0, 20, 20),
         {{105, 105, CHILD}, {130, 130, NOBODY}, {160, 160, UNDER}}},
        {"RectangleChildrenMaskControl",
         "<mask x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>",
         Child(0, 0, 100, 100),
         {{120, 120, CHILD}, {170, 170, UNDER}}},
        // Only the transparent pixels of the mask open.
        {"TextureChildrenMaskControl",
         "<mask textureId=\"shape\"/>",
         Child(0, 0, 100, 100),
         {{150, 150, CHILD}, {110, 110, UNDER}, {250, 250, UNDER}}},
        // Invisible children still take the mouse.
        {"ZeroAlphaControl", "", Child(0, 0, 20, 20), {{105, 105, CHILD}, {130, 130, UNDER}}},
        {"FixedAlphaControl alphaMul=\"0.5\"", "", Child(0, 0, 20, 20), {{105, 105, CHILD}}},
    };
    for (const Case& c : cases) {
        Make(c.head, c.own, c.children);
        for (const Point2& p : c.clicks)
            EXPECT_EQ(Click(p.x, p.y), p.reached) << c.head << " at " << p.x << "," << p.y;
    }
}

// The point (50, 50) lies on the child but outside the 5x5 mask, so the mask has to hold the
// events back from its child. Both starting values are tried because a mask that cleared the flags
// would still pass with false, and one that set them would still pass with true.
TEST_F(ContainerInputTest, ABlockedPassLeavesTheEventsFlagsAsTheyCame)
{
    RegisterCommonControls();
    ObjectSmartPointer<Control> mask =
        Build("<RectangleChildrenMaskControl><mask x=\"0\" y=\"0\" width=\"5\" height=\"5\"/><children>" +
              Child(0, 0, 100, 100) + "</children></RectangleChildrenMaskControl>");
    for (bool flag : {false, true}) {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(50, 50, false));
        if (flag)
            move->SetMouseHandled();
        // The move comes first because it carries the point; the down event is made from its
        // captured flag alone.
        mask->OnMouseMove(move);
        EXPECT_EQ(move->IsMouseHandled(), flag);
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(flag));
        mask->OnMouseDown(down);
        EXPECT_EQ(down->IsMouseCaptured(), flag);
    }
    // The log isn't cleared between the rounds, so this covers both presses.
    EXPECT_EQ(ProbeLinesWith(":down"), Lines{});
}

// A click is undone by the inverse of the drawing transform. At zoom 2 the click (125, 105) is
// (25, 5) from the container, halved to (12.5, 2.5), which is on the child; (112, 102) becomes (6,
// 1), left of it. For the quarter turn, child point (15, 5) is drawn at offset (-5, 15), so the
// click (95, 115) finds it.
TEST_F(ContainerInputTest, TransformingContainersHandTheirChildrenTheMouseMappedBack)
{
    struct Point2 {
        int x, y;
        Lines reached;
    };
    struct Case {
        const char* head;
        std::string own;
        std::vector<Point2> clicks;
    } cases[] = {
        // The child at (110, 100) is drawn twice as far from (100, 100).
        {"ZoomControl zoom=\"2\"", "", {{125, 105, CHILD}, {138, 118, CHILD}, {112, 102, UNDER}}},
        {"ZoomControl zoom=\"1\"", "", {{112, 102, CHILD}, {125, 105, UNDER}}},
        {"ZoomControl zoom=\"0.5\"", "", {{106, 102, CHILD}, {112, 102, UNDER}}},
        {"XYZoomControl xZoom=\"2\" yZoom=\"1\"", "", {{125, 105, CHILD}, {125, 115, UNDER}}},
        // A quarter turn about (100, 100): the child now lies above the centre.
        {"RotationControl",
         "<center x=\"0\" y=\"0\"/><angle value=\"90\" units=\"degrees\"/>",
         {{95, 115, CHILD}, {115, 105, UNDER}}},
        {"RotationControl",
         "<center x=\"0\" y=\"0\"/><angle value=\"0\" units=\"radians\"/>",
         {{115, 105, CHILD}, {95, 115, UNDER}}},
    };
    for (const Case& c : cases) {
        // The child starts 10 units off the container's origin, so a zoom moves it as well as
        // resizing it, and a turn carries it to another place.
        Make(c.head, c.own, Child(10, 0, 10, 10));
        for (const Point2& p : c.clicks)
            EXPECT_EQ(Click(p.x, p.y), p.reached) << c.head << " at " << p.x << "," << p.y;
    }
}

// The outer list at 150 and the adapter at 50 add up to (200, 200), so the child at (100, 50) is
// drawn from (300, 250) and (305, 255) hits it. The point (105, 55) would hit the child's own
// coordinates if the mouse weren't mapped, and must do nothing.
TEST_F(ContainerInputTest, ASingletonAdapterGivesItsChildrenAnOriginOfTheirOwn)
{
    RegisterCommonControls();
    ObjectSmartPointer<Control> adapter =
        Build("<FixedChildrenListControl><position x=\"150\" y=\"150\"/><children><SingletonAdapterControl>"
              "<position x=\"50\" y=\"50\"/><children>" +
              Child(100, 50, 10, 10) + "</children></SingletonAdapterControl></children></FixedChildrenListControl>");
    // The child answers its own place; the mouse reaches it where it is drawn.
    struct Case {
        int x, y;
        bool handled;
    } cases[] = {{305, 255, true}, {105, 55, false}};
    for (const Case& c : cases) {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(c.x, c.y, false));
        adapter->OnMouseMove(move);
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
        ProbeLog().clear();
        adapter->OnMouseDown(down);
        EXPECT_EQ(down->IsMouseCaptured(), c.handled) << c.x;
        // The same event object goes on to other controls, so whatever shift the adapter applies
        // for its children must be undone before it returns.
        EXPECT_EQ(move->GetMousePos(), Point(c.x, c.y)) << "the position is given back";
        // The release carries the captured state that the press left, so the missed press is
        // followed by an uncaptured release.
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(down->IsMouseCaptured()));
        adapter->OnMouseUp(up);
    }
}

// Each refusal names the source file of the failed check, so moving a check to another file means
// changing its row here.
TEST_F(ContainerInputTest, BrokenDescriptionsAreReported)
{
    RegisterCommonControls();
    struct Case {
        std::string xml;
        const char* refusal;
        // Rows without a name keep the empty string, which find reports at position 0, so the
        // second check below passes for them.
        const char* named = ""; // what the refusal names besides its place
    } cases[] = {
        {"<ZoomControl zoom=\"0\"/>", "Assertion failed in ZoomControls.cpp"},
        {"<XYZoomControl xZoom=\"1\" yZoom=\"-1\"/>", "Assertion failed in ZoomControls.cpp"},
        {"<RotationControl><center x=\"0\" y=\"0\"/><angle value=\"1\" units=\"turns\"/></RotationControl>",
         "Assertion failed in VisualModifierControls.cpp", "units \"turns\""},
        {"<FixedAlphaControl alphaMul=\"1.5\"/>", "Assertion failed in VisualModifierControls.cpp"},
        {"<ColorRectangleControl><rectangle width=\"0\" height=\"5\"/><color value=\"#000000\"/>"
         "</ColorRectangleControl>",
         "Assertion failed in FrameControls.cpp"},
        {"<RaisingTextureControl><texture textureId=\"shape\"/><shift value=\"0\"/><shadow alpha=\"0.5\"/>"
         "</RaisingTextureControl>",
         "Assertion failed in RaisingTextureControl.cpp"},
        {"<RaisingTextureControl><texture textureId=\"shape\"/><shift value=\"2\"/><shadow alpha=\"2\"/>"
         "</RaisingTextureControl>",
         "Assertion failed in RaisingTextureControl.cpp"},
    };
    for (const Case& c : cases) {
        std::string failure = FailureText([&] { Build(c.xml); });
        EXPECT_EQ(RefusalIn(failure), c.refusal) << c.xml;
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
}

// No sample of that name is loaded here: playing it is reported by its name,
// which shows when the picture plays its sound.
const std::string PLAYED = "sample \"button_up_moving\" is not declared";

// The steps depend on each other: each starts from the state the last one left, so they can't be
// reordered. The hole spans 140 to 159 on the screen; moving onto it lowers the picture, which is
// why reaching the child afterwards sounds again. With a shift of 2 the raised place is (98, 102).
TEST_F(ContainerInputTest, ARaisingPictureRisesUnderTheMouseWithOneSound)
{
    ObjectSmartPointer<Control> picture =
        Build("<RaisingTextureControl><position x=\"100\" y=\"100\"/><texture textureId=\"shape\"/><shift "
              "value=\"2\"/><shadow alpha=\"0.5\"/><children>" +
              Child(0, 0, 20, 20) + "</children></RaisingTextureControl>");
    auto raising = picture.DynamicCast<RaisingTextureControl>();
    // Returns the text of the failure, or an empty string if the move went through; here a failure
    // is the sign that the sound was asked for.
    auto move = [&](int x, int y, bool captured) {
        return FailureOf([&] {
            ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, captured));
            picture->OnMouseMove(e);
        });
    };
    struct Step {
        const char* what;
        int x, y;
        std::string sound;
        Point at;
    } steps[] = {
        {"onto the picture", 130, 130, PLAYED, {98, 102}},
        {"within it", 135, 131, "", {98, 102}},
        {"onto the hole", 150, 150, "", {100, 100}},
        {"onto the child", 105, 105, PLAYED, {98, 102}},
        {"away", 300, 300, "", {100, 100}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(move(s.x, s.y, false), s.sound) << s.what;
        // Also checked after a move that ended in the sound's failure, so the picture has to rise
        // before it asks for its sound.
        EXPECT_EQ(picture->GetScreenPos(), s.at) << s.what;
    }

    // A press on the child keeps the picture up while the child holds it.
    EXPECT_EQ(move(105, 105, false), PLAYED);
    ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
    picture->OnMouseDown(down);
    // Stops the test if the child didn't take the press, since the captured move below would then
    // prove nothing.
    ASSERT_TRUE(down->IsMouseCaptured());
    EXPECT_EQ(move(106, 106, true), "");
    EXPECT_TRUE(raising->IsRaised());
    ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(true));
    picture->OnMouseUp(up);
    // After the release an ordinary move away lowers the picture again, silently.
    EXPECT_EQ(move(300, 300, false), "");
    EXPECT_FALSE(raising->IsRaised());
}

} // namespace

} // namespace CZ_TEST_FILE
