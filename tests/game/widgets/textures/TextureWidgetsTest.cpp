/*
 * Builds texture widgets from XML snippets, drives them with mouse events, messages and time
 * steps, then checks their state and the pixels they draw. The tests share one picture, white with
 * a hole, registered as "shape" before each test, so a probed pixel tells where a picture lies and
 * how opaque it is. Messages the widgets send end up as lines in one list, through a recorder that
 * a test creates under the receiver's name. Where the position of a press matters, a move comes
 * first, because the press event carries none.
 */
#include "game/widgets/SilentSample.h"
#include "game/widgets/WidgetFixture.h"

#include "game/app/RecordingReceiver.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"
#include "game/widgets/textures/BlinkingRay.h"
#include "game/widgets/textures/ExpandingTextureControl.h"
#include "game/widgets/textures/McMovableTextureControl.h"
#include "game/widgets/textures/McStaticTextureControl.h"
#include "game/widgets/textures/TextureContainer.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

constexpr int SIDE = 100;
// The transparent square in the middle of the shape.
const Rect HOLE(40, 40, 20, 20);
// A quarter of white, per channel.
constexpr int QUARTER = 64;

// Gives the widget's own type for state queries such as GetTime, while the test keeps the base
// pointer for events, updates and drawing.
template <class T>
ObjectWeakPointer<T> As(ObjectSmartPointer<Control>& control)
{
    return ObjectWeakPointer<Control>(control).DynamicCast<T>();
}

// What the handlers left in the two events: the first two flags come from the move, the last from
// the press.
struct MouseStep {
    bool moveHandled;
    bool cursorSet;
    bool downCaptured;
};

// A move to the point, then a press there, with the capture as given.
MouseStep MoveAndPress(ObjectSmartPointer<Control>& control, int x, int y, bool captured)
{
    // Both events start with the same capture flag, so a case with the flag set reads downCaptured
    // as true even if the control ignores the press.
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, captured));
    control->OnMouseMove(move);
    ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(captured));
    control->OnMouseDown(down);
    return MouseStep{move->IsMouseHandled(), move->IsCursorSet(), down->IsMouseCaptured()};
}

} // namespace

// A white 100x100 "shape" with a transparent hole in the middle; a silent
// "beauty_take" sample; a recorder of the messages sent to "Recorder".
class TextureWidgetsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // The base goes first: the folder and the table of registered textures used below belong
        // to it.
        WidgetTest::SetUp();
        // The file has to be written before the factory is described by its path. Hole pixels are
        // zero in all four channels, so a frame drawn over black reads BLACK there.
        WritePicture("shape.png", SIDE, SIDE,
                     [](int x, int y) { return HOLE.Contains(x, y) ? 0x00000000u : 0xFFFFFFFFu; });
        registered["shape"] = TextureFactory(Description({{"path", folder.File("shape.png")},
                                                          {"upload", "always"},
                                                          {"storage", "disk-preload"},
                                                          {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath("shape", registered["shape"]);
        // The sound system is emptied after every test.
        AddSilentSample("beauty_take", folder.File("none.ogg"));
    }

    // Filled by the recorders as "name:message", for example "Recorder:take shell". Tests clear it
    // between steps so that a comparison sees just the latest messages.
    Lines heard;
};

TEST_F(TextureWidgetsTest, AStaticPictureSendsItsMessageWhenClickedOnAnOpaquePixelWhileShown)
{
    RecordingReceiver recorder("Recorder", heard);
    ObjectSmartPointer<Control> control = Build(
        "<McStaticTextureControl><position x='10' y='10'/><texture textureId='shape'/>"
        "<messageReceiver name='shell'/><message receiver='Recorder' value='take shell'/></McStaticTextureControl>");
    auto picture = As<McStaticTextureControl>(control);
    struct Case {
        bool shown;
        bool captured;
        int x, y;
        MouseStep expected;
        bool sent;
    };
    // The picture starts at (10, 10), so (30, 30) is its pixel (20, 20), which is white, and (60,
    // 60) is its pixel (50, 50), inside the hole that covers 40 to 59.
    const Case cases[] = {
        {true, false, 30, 30, {true, true, true}, true},
        {true, false, 60, 60, {false, false, false}, false},  // the hole
        {true, false, 200, 30, {false, false, false}, false}, // beside it
        {true, true, 30, 30, {true, false, true}, false},     // another control took the press
        {false, false, 30, 30, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Sent on a change alone, since a message that repeats the present state is refused. With
        // these cases that means a single "hide", before the last one.
        if (picture->IsShown() != c.shown)
            MessageServer::SendMessage("shell", c.shown ? "show" : "hide");
        MouseStep step = MoveAndPress(control, c.x, c.y, c.captured);
        EXPECT_EQ(step.moveHandled, c.expected.moveHandled) << c.x << "," << c.y << " shown " << c.shown;
        EXPECT_EQ(step.cursorSet, c.expected.cursorSet) << c.x << "," << c.y << " shown " << c.shown;
        EXPECT_EQ(step.downCaptured, c.expected.downCaptured) << c.x << "," << c.y << " shown " << c.shown;
        EXPECT_EQ(heard, c.sent ? Lines{"Recorder:take shell"} : Lines{}) << c.x << "," << c.y;
        // Drawing is checked after the press too: a click sends the message but does not hide the
        // picture.
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(30, 30), c.shown ? WHITE : BLACK);
    }
    // Each message must change the state.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("shell", "hide"); }), "Assertion failed in TextureWidgets.cpp");
    // The last case left the picture hidden and the refused "hide" changed nothing, so this "show"
    // is accepted and the next one is the repeat.
    MessageServer::SendMessage("shell", "show");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("shell", "show"); }), "Assertion failed in TextureWidgets.cpp");
    // Here the refusal comes while the control is being built from its description, before it gets
    // any message.
    EXPECT_EQ(Refusal([&] {
                  Build("<McStaticTextureControl><texture textureId='shape'/><message receiver='a' value='b'/>"
                        "<messageReceiver name='null'/><children/></McStaticTextureControl>");
              }),
              "Assertion failed in TextureWidgets.cpp");
}

TEST_F(TextureWidgetsTest, ADraggedPictureFollowsThePointerAndReportsTheDrop)
{
    RecordingReceiver recorder("Recorder", heard);
    ObjectSmartPointer<Control> control =
        Build("<McMovableTextureControl><messageReceiver name='drag'/></McMovableTextureControl>");
    auto drag = As<McMovableTextureControl>(control);
    // Without a picture being dragged there is nothing to report on, so a receiver is refused.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("drag", "reply to Recorder"); }),
              "Assertion failed in TextureWidgets.cpp");
    auto move = [&](int x, int y) {
        control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, true)));
    };
    // Returns the capture flag as the control leaves it: false means that the control took the
    // release as a drop, true that it left the event alone.
    auto release = [&] {
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(true));
        control->OnMouseUp(up);
        return up->IsMouseCaptured();
    };
    // The order matters. The move comes first, so that the pointer is at (300, 300) when the drag
    // begins, and the receiver is named after "show", because an idle control refuses it.
    auto start = [&] {
        control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(300, 300, false)));
        MessageServer::SendMessage("drag", "show shape");
        MessageServer::SendMessage("drag", "reply to Recorder");
    };

    start();
    // One drag takes one receiver; a second is refused, not swapped in.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("drag", "reply to Other"); }),
              "Assertion failed in TextureWidgets.cpp");
    Frame frame = DrawFrame([&] { control->Draw(); });
    // Centred on the pointer.
    EXPECT_EQ(frame.Scene(255, 255), WHITE);
    // The 100 unit square around (300, 300) spans 250 to 350, so this is its pixel (95, 95), near
    // the far corner. The centre falls into the hole, and 245 lies left of the edge.
    EXPECT_EQ(frame.Scene(345, 345), WHITE);
    EXPECT_EQ(frame.Scene(300, 300), BLACK);
    EXPECT_EQ(frame.Scene(245, 300), BLACK);

    // Within 3 units the release keeps the drag.
    move(302, 302);
    EXPECT_TRUE(release());
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_TRUE(heard.empty());
    // From (300, 300) this is about 3.16 units away, against about 2.83 for (302, 302). Across and
    // down add up to 4 in both, so the sum is not what decides.
    move(303, 301);
    EXPECT_TRUE(drag->IsMoved());
    EXPECT_FALSE(release());
    EXPECT_EQ(heard, Lines{"Recorder:mouse up"});
    EXPECT_FALSE(drag->IsDragging());
    // Idle, it leaves the release to the control that holds the press.
    EXPECT_TRUE(release());
    // The idle release added no second message.
    EXPECT_EQ(heard.size(), 1u);

    // A right click drops at once, moved or not; "hide" drops without a word.
    heard.clear();
    start();
    // The right click is a kind of move event and arrives through the move handler. It stands on
    // the starting point, so the distance rule for a left release plays no part.
    control->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new RightButtonDownEvent(Point(300, 300), true)));
    EXPECT_EQ(heard, Lines{"Recorder:mouse up"});
    EXPECT_FALSE(drag->IsDragging());
    // A second picture replaces the first and waits for its own receiver.
    start();
    MessageServer::SendMessage("drag", "show shape");
    // An empty text means that nothing was refused. The same message fails when the receiver is
    // already set, so the new picture must have cleared the old one.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("drag", "reply to Recorder"); }), "");
    MessageServer::SendMessage("drag", "hide");
    EXPECT_FALSE(drag->IsDragging());
    // The one line is still that of the right click: neither the replaced picture nor "hide"
    // reported anything.
    EXPECT_EQ(heard.size(), 1u);
    // The texture name after "show " is empty, which is refused.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("drag", "show "); }), "Assertion failed in TextureWidgets.cpp");
}

TEST_F(TextureWidgetsTest, AnExpandingPictureGrowsStaysAndShrinksOnItsTimeLine)
{
    ObjectSmartPointer<Control> control =
        Build("<ExpandingTextureControl><position x='10' y='10'/><texture textureId='shape'/>"
              "<messageReceiver name='pop'/></ExpandingTextureControl>");
    auto pop = As<ExpandingTextureControl>(control);
    // 5 is the end of the time line, so a new control rests there and draws nothing until a
    // "show".
    EXPECT_FLOAT_EQ(pop->GetTime(), 5);
    EXPECT_EQ(DrawFrame([&] { control->Draw(); }).Scene(30, 30), BLACK);

    auto press = [&](bool captured) {
        control->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(captured)));
    };
    struct Case {
        float timeBefore;
        const char* action;
        float timeAfter;
    };
    // The picture grows from 0 to 1, stays until 4 and shrinks until 5. A press matters only
    // during the stay, where it jumps to 4. A "show" while shrinking mirrors the time, 5 - 4.5 =
    // 0.5, so growth resumes at the size reached; during the stay it goes back to 1, and from the
    // end on it starts at 0.
    const Case cases[] = {
        {5.0f, "show", 0.0f},  {0.5f, "press", 0.5f}, {2.0f, "press", 4.0f}, {2.0f, "captured press", 2.0f},
        {4.5f, "show", 0.5f},  {2.0f, "show", 1.0f},  {1.0f, "press", 1.0f}, {1.0f, "show", 1.0f},
        {4.0f, "press", 4.0f}, {7.0f, "show", 0.0f},
    };
    for (const Case& c : cases) {
        // Bring the time there through updates from a fresh show.
        if (pop->GetTime() > c.timeBefore) {
            // Time cannot be set back directly. The fourth case needs 2 after the third left 4, so
            // the line is run out to 5 first; a "show" given earlier would not start from 0.
            control->Update(5 - pop->GetTime());
            MessageServer::SendMessage("pop", "show");
        }
        control->Update(c.timeBefore - pop->GetTime());
        ASSERT_NEAR(pop->GetTime(), c.timeBefore, 1e-5);
        std::string action = c.action;
        if (action == "show")
            MessageServer::SendMessage("pop", "show");
        else
            press(action == "captured press");
        EXPECT_NEAR(pop->GetTime(), c.timeAfter, 1e-5) << c.timeBefore << " " << c.action;
    }

    // Scale about the centre: u + u^2/2 - u^3/2 for the first half of the growth.
    EXPECT_NEAR(pop->ScaleAt(0.25f), 0.5625f, 1e-5);
    // For the value above, u is twice the time: 0.5 + 0.125 - 0.0625 = 0.5625. Later in the growth
    // the scale passes 1 and then settles back to it.
    EXPECT_NEAR(pop->ScaleAt(2.0f / 3), 1.0741f, 1e-4);
    EXPECT_FLOAT_EQ(pop->ScaleAt(1), 1);
    // Runs the time line out, so that the "show" starts from 0 wherever the table ended.
    control->Update(5);
    MessageServer::SendMessage("pop", "show");
    control->Update(0.25f);
    // A quarter grown: alpha 1/4 over 56.25 units about the centre (60, 60).
    Frame growing = DrawFrame([&] { control->Draw(); });
    // The picture now spans 31.875 to 88.125, which takes in 35 and 85 but not 29. White at a
    // quarter alpha over black gives about 64 in the lowest channel.
    EXPECT_NEAR(int(growing.Scene(35, 35) & 0xFF), QUARTER, 2);
    EXPECT_NEAR(int(growing.Scene(85, 85) & 0xFF), QUARTER, 2);
    EXPECT_EQ(growing.Scene(29, 60), BLACK);
    EXPECT_EQ(growing.Scene(60, 60), BLACK);
    // The time is now 1.25, within the stay: full size and full alpha, from 10 to 110.
    control->Update(1);
    Frame shown = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(shown.Scene(12, 12), WHITE);
    EXPECT_EQ(shown.Scene(108, 108), WHITE);
}

TEST_F(TextureWidgetsTest, ABlinkingRayWandersBetweenRandomLevels)
{
    // Targets and speeds are drawn at random; a fixed seed gives the same run each time.
    Random::Srand(SEED);
    ObjectSmartPointer<Control> control =
        Build("<BlinkingRay><position x='10' y='10'/><texture textureId='shape'/></BlinkingRay>");
    auto ray = As<BlinkingRay>(control);
    EXPECT_EQ(ray->GetAlpha(), 0);
    EXPECT_EQ(ray->GetTargetAlpha(), 1);
    EXPECT_GE(ray->GetAlphaSpeed(), 0);
    EXPECT_LE(ray->GetAlphaSpeed(), 0.299f);
    // At alpha 0 an update that does not move it draws a new target at once.
    control->Update(0);
    // Drawn targets end at 0.999, so a new one can't equal the initial 1 by chance.
    EXPECT_NE(ray->GetTargetAlpha(), 1);
    int targets = 0;
    float target = ray->GetTargetAlpha();
    // At speeds of at most 0.3 a step of 0.1 moves alpha by no more than 0.03, and the whole run
    // covers 200 units of time.
    for (int i = 0; i < 2000; ++i) {
        control->Update(0.1f);
        float alpha = ray->GetAlpha();
        ASSERT_GE(alpha, 0);
        ASSERT_LE(alpha, 1);
        if (ray->GetTargetAlpha() != target) {
            ++targets;
            target = ray->GetTargetAlpha();
            EXPECT_GE(target, 0.1f);
            EXPECT_LE(target, 0.999f);
            // Rising to a higher target; a lower one falls, or turns at once.
            if (target > alpha) {
                // The lower bound is above zero, so alpha can't get stuck below a higher target.
                EXPECT_GE(ray->GetAlphaSpeed(), 0.01f);
                EXPECT_LE(ray->GetAlphaSpeed(), 0.299f);
            } else {
                EXPECT_GE(ray->GetAlphaSpeed(), -0.3f);
                EXPECT_LE(ray->GetAlphaSpeed(), 0.009f);
            }
        }
    }
    // Guards the checks inside the loop, which would pass unseen if the target stopped changing.
    EXPECT_GT(targets, 10);
    float alpha = ray->GetAlpha();
    Frame frame = DrawFrame([&] { control->Draw(); });
    // White drawn over black leaves alpha times 255 in a channel; the tolerance of 2 below covers
    // rounding.
    int expected = int(alpha * 255);
    int drawn = int(frame.Scene(30, 30) & 0xFF);
    EXPECT_NEAR(drawn, expected, 2);
}

TEST_F(TextureWidgetsTest, ATextureContainerReadsItsPicturesAndFindsOpaquePixels)
{
    // Neither a null element nor one without children is an error: both give an empty list.
    EXPECT_TRUE(TextureContainer(ObjectWeakPointer<XmlElement>()).GetTextures().empty());
    ObjectSmartPointer<XmlDocumentRead> empty = ReadText("<TextureContainer/>");
    EXPECT_TRUE(TextureContainer(ObjectWeakPointer<XmlElement>(empty->GetRootElement())).GetTextures().empty());

    // Elements named "texture" and "decoration" are read, in document order. "other" is skipped,
    // so its texture id, which is not registered here, does no harm.
    ObjectSmartPointer<XmlDocumentRead> document =
        ReadText("<TextureContainer><other textureId='none'/><texture textureId='shape' x='0' y='0'/>"
                 "<decoration textureId='shape' x='150' y='20'/></TextureContainer>");
    TextureContainer container(ObjectWeakPointer<XmlElement>(document->GetRootElement()));
    ASSERT_EQ(container.GetTextures().size(), 2u);
    EXPECT_EQ(container.GetTextures().back().GetPosition(), Point(150, 20));
    struct Case {
        int x, y;
        bool opaque;
    };
    // (50, 50) and (200, 70) both fall on pixel (50, 50) of their picture, in the hole. (120, 50)
    // lies in the gap between the first picture, which ends at 100, and the second, which starts
    // at 150.
    const Case cases[] = {{10, 10, true}, {50, 50, false}, {160, 30, true}, {200, 70, false}, {120, 50, false}};
    for (const Case& c : cases)
        EXPECT_EQ(container.IsOpaqueAt(c.x, c.y), c.opaque) << c.x << "," << c.y;
    Frame frame = DrawFrame([&] { container.Draw(); });
    EXPECT_EQ(frame.Scene(10, 10), WHITE);
    EXPECT_EQ(frame.Scene(160, 30), WHITE);
    EXPECT_EQ(frame.Scene(125, 30), BLACK);
}

} // namespace CZ_TEST_FILE
