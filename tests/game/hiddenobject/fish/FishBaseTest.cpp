/*
 * Checks how FishBase swims by building fish from XML, moving them with Update and comparing
 * position, heading, animation frame and point names with values worked out by hand. Where the
 * path matters, points are queued before Init; a fish without them picks random places inside its
 * rectangle. The tests rely on one Update ending at most one stage, a leg or a turn, and dropping
 * the time left over, so that a fish stands exactly on a point after a step that overshoots it.
 * Drawn frames are sampled at single pixels, where red marks the head and blue the tail.
 */
#include "SwimFixture.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/hiddenobject/fish/SimpleFishControl.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "support/Failures.h"

#include <cmath>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Turns distances into seconds in the expected values: a leg of 200 pixels takes 2 s.
constexpr float SPEED = 100.0f;
// The front animation's 5 frames at 25 per second.
constexpr float TURN_TIME = 0.2f;

// A fish that writes down the points it reaches and the turns it begins, and
// slows down on reaching a point named "slow".
class RecordingFish : public FishBase {
public:
    using FishBase::FishBase;
    std::vector<std::string> events;

protected:
    void OnPointReached() override
    {
        events.push_back("reached " + GetReachedPointName());
        // The speed may change here because the fish is between two legs; the same call made
        // during a leg is refused with an assertion.
        if (GetReachedPointName() == "slow")
            SetSpeed(SPEED / 2);
    }
    // The target is still the point where the turn happens: the fish takes its next target only
    // when the turn is over.
    void OnSwimStep() override { events.push_back("turn at " + GetTargetPointName()); }
};

float Distance(FPoint a, FPoint b) { return (a - b).Length(); }

// Needs a vector of non-zero length; the tests pass it differences of distinct points.
FPoint Unit(FPoint v) { return v / v.Length(); }

} // namespace

class FishBaseTest : public SwimTest {
protected:
    // A fish that starts with the three points queued.
    std::unique_ptr<FishBase> FishThrough(FPoint a, FPoint b, FPoint c, const std::string& side = "side10")
    {
        std::unique_ptr<FishBase> fish = MakeFish(FishXml(side));
        // Queued before Init, so that the fish starts at a and heads for b instead of choosing its
        // own places. The third point decides whether it turns at b or swims on.
        fish->AddPoint(a, "");
        fish->AddPoint(b, "");
        fish->AddPoint(c, "");
        fish->Init();
        return fish;
    }
};

// Collects the start points of successive legs and checks each against the rectangle and against
// the point before it.
TEST_F(FishBaseTest, RandomPointsStayInTheRectangleApartAndNoSteeperThanTheAngle)
{
    struct Case {
        const char* rect;
        float x, y, width, height, minDistX, maxAngle;
    };
    // An angle of 0 degrees, in the third case, forces every point to the same height. In the
    // second, a fish at x 30 finds no place 50 pixels to its left and has to go right, to 80 or
    // beyond.
    const Case cases[] = {
        {"x='100' y='100' width='600' height='400' minDistX='50' maxAngleDegrees='30'", 100, 100, 600, 400, 50, 30},
        // Barely room on either side: every point jumps across.
        {"x='0' y='50' width='101' height='300' minDistX='50' maxAngleDegrees='45'", 0, 50, 101, 300, 50, 45},
        {"x='200' y='200' width='400' height='100' minDistX='20' maxAngleDegrees='0'", 200, 200, 400, 100, 20, 0},
        {"x='-100' y='0' width='1000' height='600' minDistX='300' maxAngleDegrees='80'", -100, 0, 1000, 600, 300, 80},
    };
    // A hundredth of a pixel for float rounding, granted to the lower y edge, the distance and the
    // slope; the other edges are checked exactly.
    const float slack = 0.01f;
    for (const Case& c : cases) {
        std::unique_ptr<FishBase> fish = MakeFish(FishXml("side10", c.rect));
        fish->Init();
        std::vector<FPoint> points = {fish->GetStartPoint()};
        // 1000 s is far more than a leg needs, so each update finishes a leg or a turn. With a
        // turn at every point, 60 points take about 120 updates, which leaves room under the limit
        // of 300.
        for (int step = 0; step < 300 && points.size() < 60; ++step) {
            fish->Update(1000);
            // An update that only begins a turn leaves the start point as it was and adds nothing.
            if (fish->GetStartPoint() != points.back())
                points.push_back(fish->GetStartPoint());
        }
        ASSERT_GE(points.size(), 60u) << c.rect;
        // The largest height gained per pixel of width: 30 degrees give 0.577, so 100 pixels
        // across allow 57.7 up or down.
        float steepest = std::tan(c.maxAngle * Math::PI / 180);
        for (std::size_t i = 0; i < points.size(); ++i) {
            FPoint p = points[i];
            EXPECT_TRUE(c.x <= p._x && p._x <= c.x + c.width) << c.rect << " point " << i << " x " << p._x;
            EXPECT_TRUE(c.y - slack <= p._y && p._y <= c.y + c.height) << c.rect << " point " << i << " y " << p._y;
            if (i == 0)
                continue;
            float dx = std::fabs(p._x - points[i - 1]._x);
            float dy = std::fabs(p._y - points[i - 1]._y);
            EXPECT_GE(dx, c.minDistX - slack) << c.rect << " point " << i;
            EXPECT_LE(dy, steepest * dx + slack) << c.rect << " point " << i;
        }
    }
}

// The loop count is the leg's time at 25 frames per second, rounded to whole frames, divided by
// the frames of one loop and rounded up, with a minimum of one. The animation is then fitted to
// the leg, so that its last frame falls at the end.
TEST_F(FishBaseTest, EachSegmentPlaysAWholeNumberOfSwimLoops)
{
    struct Case {
        const char* side;
        int frames;
        float length;
        float timeScale;
        int loops;
        float seconds;
    };
    const Case cases[] = {
        {"side10", 10, 200, 1, 5, 2},    // 2 s: 50 frames at 25 per second
        {"side10", 10, 200, 2, 5, 1},    // the same loops, twice as fast
        {"side4", 4, 200, 1, 13, 2},     // 50 frames make 12.5 loops: 13
        {"side10", 10, 130, 1, 4, 1.3f}, // 32.5 frames round to 33: 3.3 loops, so 4
        // Too short for a frame: still one loop, and a defined heading.
        {"side10", 10, 0.2f, 1, 1, 0.002f},
    };
    for (const Case& c : cases) {
        FPoint a(100, 300);
        FPoint b(100 + c.length, 300.0f);
        // The third point lies further on in the same direction, so no turn comes between the two
        // legs.
        std::unique_ptr<FishBase> fish = FishThrough(a, b, b + FPoint(200, 0), c.side);
        fish->SetTimeScale(c.timeScale);
        // A thousandth of the leg's time: even 13 loops of 4 frames leave about 19 updates to each
        // frame, so none is skipped.
        float dt = c.seconds / 1000;
        int loops = 1;
        int previous = -1;
        int last = -1;
        float elapsed = 0;
        // The time limit ends the loop for a fish that never arrives; the checks below then report
        // it.
        while (fish->GetStartPoint() == a && elapsed < 2 * c.seconds) {
            fish->Update(dt);
            elapsed += dt;
            // From here the frame belongs to the next leg and would be counted as one more loop.
            if (fish->GetStartPoint() != a)
                break;
            int index = fish->GetFrameIndex();
            // Inside a loop the index only grows, so a smaller one than before means that a new
            // loop has begun.
            if (previous == -1)
                EXPECT_EQ(index, 0) << c.side << " " << c.length;
            else if (index < previous)
                ++loops;
            previous = last = index;
            EXPECT_FALSE(std::isnan(fish->GetAngle())) << c.side << " " << c.length;
        }
        EXPECT_EQ(loops, c.loops) << c.side << " " << c.length << " x" << c.timeScale;
        EXPECT_EQ(last, c.frames - 1) << c.side << " " << c.length << ": the last loop ends whole";
        EXPECT_NEAR(elapsed, c.seconds, 2 * dt) << c.side << " " << c.length << " x" << c.timeScale;
    }
}

TEST_F(FishBaseTest, AReversalOfDirectionTurnsAtThePointAndSwingsOutAlongTheBisector)
{
    struct Case {
        FPoint a, b, c;
        bool turns;
    };
    // A turn is due when the horizontal direction flips, as in the first two cases; a change of
    // height alone, as in the last two, does not cause one.
    const Case cases[] = {
        {{100, 300}, {300, 300}, {150, 300}, true},
        {{500, 300}, {300, 300}, {450, 200}, true},
        {{100, 300}, {300, 300}, {500, 350}, false},
        {{500, 300}, {300, 320}, {100, 300}, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FishBase> fish = FishThrough(c.a, c.b, c.c);
        // A thousandth more than the leg needs, 2.002 s for 200 pixels, so that rounding cannot
        // leave the fish just short of the point.
        fish->Update(Distance(c.a, c.b) / SPEED * 1.001f);
        EXPECT_EQ(fish->IsTurning(), c.turns) << c.b._x << "," << c.b._y;
        EXPECT_EQ(fish->GetPosition(), c.b);
        if (!c.turns) {
            EXPECT_EQ(fish->GetStartPoint(), c.b);
            EXPECT_EQ(fish->GetTargetPoint(), c.c);
            continue;
        }
        EXPECT_EQ(fish->GetTargetPoint(), c.b) << "the turn happens at the point";
        fish->Update(TURN_TIME / 2);
        FPoint swing = fish->GetPosition() - c.b;
        // Out of the corner: away from both legs.
        FPoint inside = Unit(c.a - c.b) + Unit(c.c - c.b);
        EXPECT_GT(swing.Length(), 1.0f);
        // A negative dot product means that the swing points away from the inside of the corner.
        // In the second case the unit legs add up to about (1.83, -0.55), so the fish has to move
        // roughly the opposite way.
        EXPECT_LT(swing._x * inside._x + swing._y * inside._y, 0.0f);
        EXPECT_EQ(fish->GetFrameIndex(), 2) << "half of the front animation's 5 frames";
        fish->Update(TURN_TIME / 2);
        EXPECT_FALSE(fish->IsTurning());
        EXPECT_EQ(fish->GetPosition(), c.b) << "back at the point";
        EXPECT_EQ(fish->GetTargetPoint(), c.c);
    }
    // A straight reversal swings out by a quarter of what the fish swims in the turn's time.
    std::unique_ptr<FishBase> fish = FishThrough({100, 300}, {300, 300}, {150, 300});
    fish->Update(2);
    fish->Update(TURN_TIME / 2);
    // In 0.2 s the fish would swim 20 pixels; a quarter of that is 5, so it stands at x 305 in the
    // middle of the turn.
    EXPECT_NEAR(fish->GetPosition()._x, 300 + 2 * (TURN_TIME * SPEED) / 8, 1e-3);
    EXPECT_NEAR(fish->GetPosition()._y, 300, 1e-3);
}

TEST_F(FishBaseTest, WithoutAReversalTheHeadingTurnsOnlyDuringTheLastLoop)
{
    // 2 s in 5 loops: the last begins at 80 % of the segment.
    const float b = std::atan2(100.0f, 200.0f);
    struct Case {
        FPoint next;
        float progress;
        float angle;
    };
    // Within the last loop the heading moves evenly from this leg's angle to the next one's: at
    // 0.9 it is (0.9 - 0.8) / 0.2, or half of the way, and at 0.99 it is 95 % of it.
    const Case cases[] = {
        {{500, 400}, 0.5f, 0},
        {{500, 400}, 0.79f, 0},
        {{500, 400}, 0.9f, b / 2},
        {{500, 400}, 0.99f, b * 0.95f},
        // A turn ahead keeps the heading of the segment to its end.
        {{150, 400}, 0.9f, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FishBase> fish = FishThrough({100, 300}, {300, 300}, c.next);
        // The leg takes 2 s, so twice the progress is the time in seconds.
        fish->Update(2 * c.progress);
        EXPECT_NEAR(fish->GetAngle(), c.angle, 1e-4) << c.next._x << " at " << c.progress;
    }
    std::unique_ptr<FishBase> fish = FishThrough({100, 300}, {300, 300}, {500, 400});
    fish->Update(2.001f);
    EXPECT_NEAR(fish->GetAngle(), b, 1e-4) << "the next segment starts on its own heading";
}

TEST_F(FishBaseTest, FramesFaceTheWayTheFishSwims)
{
    // The head (red) leads, the tail (blue) follows, whichever way the fish
    // swims: mirrored when it moves right, turned by its heading.
    struct Case {
        FPoint a, b;
    };
    const Case cases[] = {
        {{100, 300}, {300, 300}}, {{500, 300}, {300, 300}}, {{100, 100}, {300, 300}},
        {{500, 500}, {300, 300}}, {{600, 200}, {400, 400}},
    };
    for (const Case& c : cases) {
        // Carrying on along the same line keeps the heading constant and avoids a turn, so the
        // picture depends on this one leg alone.
        FPoint beyond = c.b + (c.b - c.a);
        std::unique_ptr<FishBase> fish = FishThrough(c.a, c.b, beyond);
        fish->Update(Distance(c.a, c.b) / SPEED / 2);
        FPoint at = fish->GetPosition();
        // Twelve pixels to either side of the centre along the path land on the head and on the
        // tail.
        FPoint ahead = at + Unit(c.b - c.a) * 12;
        FPoint behind = at - Unit(c.b - c.a) * 12;
        Frame frame = DrawFrame([&] { fish->Draw(); });
        EXPECT_EQ(frame.Scene(Math::round(ahead._x), Math::round(ahead._y)), RED) << c.a._x << "," << c.a._y;
        EXPECT_EQ(frame.Scene(Math::round(behind._x), Math::round(behind._y)), BLUE) << c.a._x << "," << c.a._y;
    }
}

TEST_F(FishBaseTest, QueuedPointsAreSwumInOrderAndTheSpeedChangesOnlyAtAPoint)
{
    std::unique_ptr<RecordingFish> fish = MakeFish<RecordingFish>();
    const struct {
        FPoint position;
        const char* name;
    } points[] = {{{100, 300}, "a"}, {{300, 300}, "b"}, {{500, 300}, "slow"}, {{200, 300}, "d"}, {{400, 300}, "e"}};
    for (const auto& p : points)
        fish->AddPoint(p.position, p.name);
    fish->Init();
    // Init has already put the fish on its first leg, where a new speed is refused.
    EXPECT_EQ(Refusal([&] { fish->SetSpeed(10); }), "Assertion failed in FishBase.cpp");
    // Five updates end five stages: arrival at b, the start and end of the turn at "slow", then
    // the start and end of the turn at d. The fish swims straight through b, hence no turn is
    // recorded there.
    for (int i = 0; i < 5; ++i)
        fish->Update(1000);
    EXPECT_EQ(fish->events,
              (std::vector<std::string>{"reached b", "turn at slow", "reached slow", "turn at d", "reached d"}));
    EXPECT_EQ(fish->GetSpeed(), SPEED / 2);
    EXPECT_EQ(fish->GetTargetPointName(), "e");
    // The look-ahead may not move to the other side of the target.
    FPoint across(fish->GetNextPoint()._x > 400 ? 0.0f : 800.0f, 300.0f);
    // The point after e was picked at random, so the opposite side is worked out from it: with e
    // at x 400, a next point at 550 gives 0 and one at 250 gives 800. Such a swap would change
    // whether the fish turns at e.
    EXPECT_EQ(Refusal([&] { fish->ReplaceNextPoint(across, "across"); }), "Assertion failed in FishBase.cpp");
}

TEST_F(FishBaseTest, BadSwimmingDataNamesTheElementAndAttribute)
{
    struct Case {
        std::string xml;
        const char* report;
    };
    // A minDistX of 50 is refused for a width of 100, though a width of 101 is accepted with it in
    // the first test: the distance has to stay below half of the width. Sizes and speed must be
    // above zero.
    const Case cases[] = {
        {FishXml("side10", "x='0' y='0' width='100' height='100' minDistX='50' maxAngleDegrees='30'"),
         "attribute 'minDistX' of element <rect> has the value \"50\""},
        {FishXml("side10", "x='0' y='0' width='0' height='100' minDistX='0' maxAngleDegrees='30'"),
         "attribute 'width' of element <rect> has the value \"0\""},
        {FishXml("side10", "x='0' y='0' width='100' height='-5' minDistX='10' maxAngleDegrees='30'"),
         "attribute 'height' of element <rect> has the value \"-5\""},
        {FishXml("side10", "x='0' y='0' width='100' height='100' minDistX='10' maxAngleDegrees='30'", "0"),
         "attribute 'value' of element <speed> has the value \"0\""},
        {FishXml("side10", "x='0' y='0' width='100' height='100' minDistX='10' maxAngleDegrees='30'", "-40"),
         "attribute 'value' of element <speed> has the value \"-40\""},
        {"<FishBase><animations side='side10' front='front5'/><speed value='10'/></FishBase>",
         "element <FishBase> has no child <rect>"},
    };
    for (const Case& c : cases) {
        // Init is not called: bad data has to be reported while the fish is being built.
        std::string text = FailureText([&] { MakeFish(c.xml); });
        EXPECT_NE(text.find(c.report), std::string::npos) << text;
    }
    // Read from a level's file, the report names the file too.
    std::string file = folder.File("penaltyfish.xml");
    TempDir::Write(file, cases[0].xml);
    std::string text = FailureText([&] {
        ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(file));
        // The fish gets a weak pointer to the root element, so the document is declared first and
        // outlives it.
        FishBase fish(ObjectWeakPointer<XmlElement>(document->GetRootElement()));
    });
    EXPECT_NE(text.find(cases[0].report), std::string::npos) << text;
    EXPECT_NE(text.find("penaltyfish.xml"), std::string::npos) << text;
}

TEST_F(FishBaseTest, TheSimpleFishControlDrawsItsFishAtItsPosition)
{
    ObjectSmartPointer<Control> control =
        Build("<SimpleFishControl><position x='50' y='40'/>" + FishXml() + "</SimpleFishControl>");
    ObjectWeakPointer<SimpleFishControl> simple = As<SimpleFishControl>(control);
    ASSERT_TRUE(simple != NULL);
    // One second of swimming takes the fish away from its start, so a control that drew it at a
    // fixed place would be noticed.
    for (int i = 0; i < 10; ++i)
        control->Update(0.1f);
    // The fish's position is relative to the control, whose own offset is added to find it on the
    // screen.
    FPoint at = simple->GetFish().GetPosition() + FPoint(50, 40);
    Frame frame = DrawFrame([&] { control->Draw(); });
    // Head and tail meet around the centre, so either colour proves that the fish is there.
    std::uint32_t centre = frame.Scene(Math::round(at._x), Math::round(at._y));
    EXPECT_TRUE(centre == RED || centre == BLUE) << std::hex << centre;
    EXPECT_EQ(frame.Scene(Math::round(at._x) + 40, Math::round(at._y) + 40), BLACK);
}

} // namespace CZ_TEST_FILE
