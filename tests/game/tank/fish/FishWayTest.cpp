/*
 * Exercises the path a tank fish swims: curve lengths and slopes, turns, stops, speeds and the way
 * points put in when an order cannot be swum directly. A test places a fish with PutAt and then
 * calls GoTo, which sets the current segment from point A to point B and may queue a further one.
 * Settings such as SetPathAngles, SetStudyX and SetNod come after GoTo, as they act on that
 * segment. Time moves only through Step, which returns false once there is nothing left to swim.
 * Expected values are worked out by hand or by sampling the Hermite curve separately.
 */
#include "game/core/curves/Hermite.h"
#include "game/core/geometry/Random.h"
#include "game/tank/fish/FishWay.h"
#include "game/tank/plants/BottomControl.h"
#include "support/Failures.h"
#include "support/XmlTree.h"
#include "../TestTank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

using FishWayTest = TankTest;

// One step is a hundredth of a second, so a fish at 100 pixels a second moves about one pixel per
// step. Several tolerances below are chosen for a step of this size.
constexpr float DT = 0.01f;

float Tan(float degrees) { return std::tan(degrees * 3.14159265358979f / 180); }
float Degrees(float radians) { return radians * 180 / 3.14159265358979f; }

// Steps until the turn is over.
void FinishTurn(TestFish& fish)
{
    // The cap turns a turn that never ends into a failed test instead of a hang. ASSERT_FALSE
    // leaves only this helper, so the calling test carries on after a failure.
    for (int i = 0; i < 10000 && fish.IsTurning(); ++i)
        fish.Step(DT);
    ASSERT_FALSE(fish.IsTurning());
}

// Steps until the fish passes x (moving right), or the segment ends.
void SwimPast(TestFish& fish, float x)
{
    // Step must stay true until x is reached, so a segment that ends early fails here. The caller
    // then still goes on, because the assertion returns only from this helper.
    for (int i = 0; i < 100000 && fish.GetPosition().x < x; ++i)
        ASSERT_TRUE(fish.Step(DT));
}

// Adds up 20000 short chords of the curve from p = 0 to p1, as a check independent of the fish's
// own length. Gradients are the change of y over the whole segment, not per pixel. A negative dx
// is fine, because hypot ignores the sign.
float SampledLength(float y0, float y1, float g0, float g1, float dx, float p1)
{
    const int n = 20000;
    double length = 0;
    float px = 0;
    float py = y0;
    for (int i = 1; i <= n; ++i) {
        // The sum is kept in double, since adding thousands of tiny chords in float would lose
        // precision.
        float p = p1 * i / n;
        float x = p * dx;
        float y = HermiteInterpolate(y0, y1, g0, g1, p);
        length += std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    return static_cast<float>(length);
}

} // namespace

TEST_F(FishWayTest, SegmentLengthsWithinTheTolerance)
{
    TestTank tank;
    struct Case {
        float fromX, fromY, toX, toY, startAngle, endAngle;
    };
    const Case cases[] = {
        {100, 200, 500, 200, 0, 0},   {100, 200, 500, 300, 0, 0},     {100, 200, 500, 200, 30, -20},
        {600, 250, 100, 150, 45, 10}, {-150, 300, 900, 420, -30, 30},
    };
    for (const Case& c : cases) {
        TestFish fish(tank, 60, 0);
        fish.PutAt(c.fromX, c.fromY, 140);
        fish.GoTo(c.toX, c.toY, 140, -1, 0, false);
        // The end angle comes before the start angle in this call, the reverse of their order in
        // the table.
        fish.SetPathAngles(c.endAngle, c.startAngle);
        float dx = c.toX - c.fromX;
        // A gradient is the tangent times the horizontal distance: 30 degrees over 400 pixels
        // gives 400 x 0.577 = 230.9. The distance is taken without its sign, so a positive angle
        // raises y along the path in both directions.
        float expected = SampledLength(c.fromY, c.toY, std::fabs(dx) * Tan(c.startAngle),
                                       std::fabs(dx) * Tan(c.endAngle), dx, 0.99f);
        // The last 1 % of the curve is not counted.
        EXPECT_NEAR(fish.GetLength(), expected, 0.05f) << c.fromX << " " << c.toX;
        EXPECT_NEAR(
            fish.GetPathLength(0, 1, 0),
            SampledLength(c.fromY, c.toY, std::fabs(dx) * Tan(c.startAngle), std::fabs(dx) * Tan(c.endAngle), dx, 1),
            0.05f);
    }
    // A straight segment: 0.99 of its chord.
    TestFish fish(tank, 60, 0);
    fish.PutAt(100, 200, 140);
    fish.GoTo(500, 200, 140, -1, 0, false);
    EXPECT_NEAR(fish.GetLength(), 396, 0.02f);
    EXPECT_FLOAT_EQ(fish.GetPathLength(0.3f, 0.3f, 0), 0);
}

TEST_F(FishWayTest, HeadingAngles)
{
    TestTank tank;
    TestFish right(tank, 60, 0);
    // No segment yet: no slope.
    EXPECT_EQ(right.GetPathAngle(0.5f), 0);
    right.PutAt(100, 200, 140);
    right.GoTo(500, 200, 140, -1, 0, false);
    right.SetPathAngles(-20, 30);
    // Gradients 400 tan 30 and 400 tan -20: halfway the slope is -(g0 + g1) / 4.
    float g0 = 400 * Tan(30);
    float g1 = 400 * Tan(-20);
    struct Case {
        float p, angle;
    };
    // A p of 1 gives the same angle as 0.99, about -19.84 degrees and not the -20 that was set. A
    // negative p asks for the fish's current place, which is still the start as no step has been
    // taken.
    const Case cases[] = {
        {0, 30},
        {0.5f, Degrees(std::atan(-(g0 + g1) / 4 / 400))},
        {0.99f, Degrees(std::atan((-0.0197f * g0 + 0.9603f * g1) / 400))},
        {1, Degrees(std::atan((-0.0197f * g0 + 0.9603f * g1) / 400))}, // capped at 0.99
        {-1, 30},                                                      // where the fish is: the start
    };
    for (const Case& c : cases)
        EXPECT_NEAR(right.GetPathAngle(c.p), c.angle, 0.01f) << c.p;

    // A leftward path tilts the mirrored picture the other way.
    TestFish left(tank, 60, 0);
    left.PutAt(500, 200, 140);
    left.GoTo(100, 200, 140, -1, 0, false);
    left.SetPathAngles(-20, 30);
    for (const Case& c : cases)
        EXPECT_NEAR(left.GetPathAngle(c.p), -c.angle, 0.01f) << c.p;
}

// The fish cannot reverse in mid-cycle, so the current segment is cut short at the end of a swim
// cycle and the order waits in the queue. With 30 pixels a cycle, phase 1.7 leaves 0.3 of a cycle
// plus two more: 2.3 x 30 = 69. Phase 0 counts a whole cycle as still ahead and gives 90, while
// phase 1 counts as just finished and gives 60.
TEST_F(FishWayTest, AnOrderBehindTheFishFinishesTheCycleAndTwoMore)
{
    TestTank tank;
    struct Case {
        float phase;
        float ahead;
    };
    const Case cases[] = {{0, 90}, {0.5f, 75}, {1, 60}, {1.7f, 69}, {3.25f, 82.5f}};
    for (const Case& c : cases) {
        TestFish fish(tank, 30, 0);
        fish.PutAt(100, 200, 140);
        fish.GoTo(700, 200, 140, -1, 0, false);
        SwimPast(fish, 250);
        // SwimPast may overshoot 250 by part of a step, so the expected points are measured from
        // where the fish really is.
        float x = fish.GetPosition().x;
        fish.SetAnimationPhase(c.phase);
        fish.GoTo(50, 210, 140, -1, 0, false);
        EXPECT_NEAR(fish.GetPointB().x, x + c.ahead, 1e-3f) << c.phase;
        EXPECT_FLOAT_EQ(fish.GetPointA().x, x);
        EXPECT_EQ(fish.GetQueueSize(), 1u);
        // With false the queued way back counts too: from x = 250 at phase 0 that is 90 on to 340,
        // then 290 back to 50, together 380. With true only the current segment counts.
        EXPECT_NEAR(fish.GetRemainingDistanceX(false), c.ahead + (x + c.ahead - 50), 1e-3f);
        EXPECT_NEAR(fish.GetRemainingDistanceX(true), c.ahead, 1e-3f);
    }
    // Too near the end for two more cycles: the segment runs out first.
    TestFish fish(tank, 30, 0);
    fish.PutAt(100, 200, 140);
    fish.GoTo(700, 200, 140, -1, 0, false);
    // Even the shortest run of two cycles, 60 pixels, would end at 710 or later, beyond the
    // segment's end at 700.
    SwimPast(fish, 650);
    fish.GoTo(50, 210, 140, -1, 0, false);
    EXPECT_FLOAT_EQ(fish.GetPointB().x, 700);
    EXPECT_EQ(fish.GetQueueSize(), 1u);
    // At its end the fish turns toward the order.
    TestFish turner(tank, 30, 1);
    turner.PutAt(100, 200, 140);
    turner.GoTo(300, 200, 140, -1, 0, false);
    // The first turn has to be over before the new order, or the wait below would stop at once on
    // that turn instead of the one at the end of the segment.
    FinishTurn(turner);
    turner.GoTo(50, 200, 140, -1, 0, false);
    // The queued order becomes the current segment as the turn begins, so point B is already 50
    // while the fish has yet to swim there.
    for (int i = 0; i < 10000 && !turner.IsTurning(); ++i)
        ASSERT_TRUE(turner.Step(DT));
    EXPECT_FLOAT_EQ(turner.GetPointB().x, 50);
}

// A target only 10 pixels away is shorter than one swim cycle, so the fish goes one cycle of 30
// past it or backs off by the same amount first: 310 + 30 = 340 or 300 - 30 = 270. The height of
// the way point is halfway, 210. Either way the whole trip is 70 pixels across.
TEST_F(FishWayTest, ACloseDestinationGoesRoundAnIntermediatePoint)
{
    TestTank tank;
    bool sawBeyond = false;
    bool sawBefore = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // The side is drawn at random. Fixed seeds make the run repeatable, and twenty of them are
        // enough for both sides to turn up.
        Random::Srand(seed);
        TestFish fish(tank, 30, 0);
        fish.PutAt(300, 200, 140);
        fish.GoTo(310, 220, 140, -1, 0, false);
        float mx = fish.GetPointB().x;
        EXPECT_TRUE(mx == 340 || mx == 270) << mx;
        sawBeyond = sawBeyond || mx == 340;
        sawBefore = sawBefore || mx == 270;
        EXPECT_FLOAT_EQ(fish.GetPointB().y, 210);
        EXPECT_EQ(fish.GetQueueSize(), 1u);
        EXPECT_NEAR(fish.GetRemainingDistanceX(false), std::fabs(mx - 300) + std::fabs(mx - 310), 1e-3f);
    }
    EXPECT_TRUE(sawBeyond);
    EXPECT_TRUE(sawBefore);
}

// A rise steeper than the fish's largest angle is split at the point where a line climbing at tan
// 30 from the start meets one falling at tan 30 onto the target. For (400, 400) that is x = (100 +
// 400 + 300 / 0.57735) / 2 = 509.8 and y = 100 + 0.57735 x 409.8 = 336.6.
TEST_F(FishWayTest, ASteepDestinationGoesThroughTheMeetingPoint)
{
    struct Case {
        float minX, maxX;
        float toX, toY;
        float meetX, meetY;
    };
    // From (100, 100) with slopes of +-tan 30.
    const Case cases[] = {
        // The lines meet 109.8 beyond the target: taken as it is.
        {-200, 1000, 400, 400, 509.808f, 336.603f},
        // They meet 59.8 beyond it: pushed 100 past the outermost x, toward the middle.
        {-200, 1000, 500, 400, 659.808f, 365.470f},
        {-1000, 0, 500, 400, 0, 365.470f},
        {-200, 760, 500, 400, 0, 365.470f},
    };
    for (const Case& c : cases) {
        TestTank tank;
        tank.minX = c.minX;
        tank.maxX = c.maxX;
        TestFish fish(tank, 30, 0);
        fish.PutAt(100, 100, 140);
        // For (500, 400) the lines meet at x = 559.8. A tank whose middle is 400 sends the point
        // right, to 559.8 + 100 = 659.8. Middles of -500 and 280 send it left of the start, to 100
        // - 100 = 0. The height of 365.47 is kept in each case, so the side pushed to changes x
        // only.
        fish.GoTo(c.toX, c.toY, 140, -1, 0, false);
        EXPECT_NEAR(fish.GetPointB().x, c.meetX, 0.01f) << c.toX << " " << c.maxX;
        EXPECT_NEAR(fish.GetPointB().y, c.meetY, 0.01f);
        EXPECT_EQ(fish.GetQueueSize(), 1u);
    }
    // Not steeper than allowed: straight there.
    TestTank tank;
    TestFish fish(tank, 30, 0);
    fish.PutAt(100, 100, 140);
    // A rise of 200 over 400 is a slope of 0.5, under the limit of tan 30 = 0.577.
    fish.GoTo(500, 300, 140, -1, 0, false);
    EXPECT_FLOAT_EQ(fish.GetPointB().x, 500);
    EXPECT_EQ(fish.GetQueueSize(), 0u);
}

// The fish starts out facing left, so an order to the right begins with a turn and one to the left
// does not. Only the turn may move it to another depth: in view from 280 to at most 40 away, hence
// 240 for a wish of 100.
TEST_F(FishWayTest, DepthChangesOnlyInTurnsAndByFortyInView)
{
    struct Case {
        float fromX, toX;
        int toZ;
        bool canChange;
        int expectedZ;
        const char* what;
    };
    const Case cases[] = {
        {300, 600, 100, true, 240, "turn in view: at most 40"},
        {300, 600, 275, true, 275, "turn in view, small step"},
        {-150, 300, 100, true, 100, "turn out of view: any depth"},
        {300, 600, 100, false, 280, "turn blocked by a neighbour"},
        {600, 300, 100, true, 280, "no turn: no depth change"},
    };
    for (const Case& c : cases) {
        TestTank tank;
        TestFish fish(tank, 30, 1);
        // Has to be set before GoTo, which settles the depth of point B at once.
        fish.canChangeDepth = c.canChange;
        fish.PutAt(c.fromX, 200, 280);
        fish.GoTo(c.toX, 200, c.toZ, -1, 0, false);
        EXPECT_EQ(fish.GetPointB().z, c.expectedZ) << c.what;
    }
}

TEST_F(FishWayTest, ATurnStaysOnTheSpotAndMovesTheDepthLinearly)
{
    TestTank tank;
    for (int toZ : {240, 225, 210}) {
        TestFish fish(tank, 30, 1);
        fish.PutAt(300, 200, 200);
        fish.GoTo(600, 200, toZ, -1, 0, false);
        ASSERT_TRUE(fish.IsTurning());
        EXPECT_EQ(fish.GetAnimationName(), "front_turn");
        // Mirrors the fish's own countdown from the turn time of 1 s. The depth goes from 200 to
        // toZ in step with it: for 240, half a second in, it is 240 - 40 x 0.5 = 220.
        float timer = 1;
        while (fish.IsTurning()) {
            ASSERT_TRUE(fish.Step(DT));
            timer = std::max(0.0f, timer - DT);
            EXPECT_FLOAT_EQ(fish.GetPosition().x, 300);
            EXPECT_NEAR(fish.GetPosition().z, toZ + (200 - toZ) * timer, 1.01f);
            // The slot the fish marks must follow its depth on every step of the turn, not just at
            // the end.
            EXPECT_EQ(fish.GetMarkedSlot(), fish.GetPosition().z);
        }
        EXPECT_EQ(fish.GetPosition().z, toZ);
        EXPECT_EQ(fish.GetAnimationName(), "side_swim");
        EXPECT_EQ(fish.GetSwimVariant(), 0);
        // Out by half a body and back; the steps leave a pixel or two.
        EXPECT_NEAR(fish.GetTurnOffset(), 0, 2.5f);
    }
    // A turn toward a smaller depth uses the other picture sequence; the loop above covers only
    // equal and larger depths.
    TestFish back(tank, 30, 1);
    back.PutAt(300, 200, 200);
    back.GoTo(600, 200, 180, -1, 0, false);
    EXPECT_EQ(back.GetAnimationName(), "back_turn");
}

// While slowing down, the speed is 100 x (1 - p³), p being the share of the segment covered. Past
// p = 0.8 the pause begins, and from then on the fish creeps at the factor reached there, 1 -
// 0.512 = 0.488.
TEST_F(FishWayTest, AStopSlowsDownPausesAtEightyPercentAndCreeps)
{
    TestTank tank;
    TestFish fish(tank, 30, 0);
    fish.PutAt(100, 200, 140);
    fish.GoTo(600, 200, 140, -1, 0, true);
    fish.SetStudyX(600);
    ASSERT_TRUE(fish.HasStopFlag());
    float length = fish.GetLength();
    int steps = 0;
    while (!fish.IsPausing()) {
        // The share is read before the step, because a step's speed follows from where it starts.
        float p0 = fish.GetTravelled() / length;
        float before = fish.GetTravelled();
        ASSERT_TRUE(fish.Step(DT));
        if (!fish.IsPausing())
            EXPECT_NEAR(fish.GetTravelled() - before, (1 - p0 * p0 * p0) * 100 * DT, 1e-3f);
        else
            EXPECT_GT(p0, 0.8f);
        ASSERT_LT(++steps, 100000);
    }
    EXPECT_LT(fish.GetTravelled() / length, 0.81f);
    int pauseSteps = 0;
    float lowest = 1e9f;
    for (;;) {
        float before = fish.GetTravelled();
        bool going = fish.Step(DT);
        if (!going)
            break;
        // The travelled count runs on through the pause, by about 537 pixels in eleven seconds,
        // although only 99 of the segment's 495 are left. The position must therefore be held at
        // the destination, which the next check makes sure of.
        EXPECT_NEAR(fish.GetTravelled() - before, 0.488f * 100 * DT, 1e-3f);
        EXPECT_LE(fish.GetPosition().x, 600);
        lowest = std::min(lowest, fish.GetPosition().y);
        ASSERT_LT(++pauseSteps, 100000);
    }
    // Eleven seconds of pause.
    EXPECT_NEAR(pauseSteps * DT, 11, 0.03f);
    EXPECT_FALSE(fish.IsPausing());
    EXPECT_FALSE(fish.HasStopFlag());
    // Without a nod the fish must not sink during the pause; the tenth of a pixel is for rounding.
    EXPECT_GE(lowest, 199.9f);
}

TEST_F(FishWayTest, ANodDipsTheEndOfThePauseByForty)
{
    TestTank tank;
    TestFish fish(tank, 30, 0);
    fish.PutAt(100, 200, 140);
    fish.GoTo(400, 200, 140, -1, 0, true);
    fish.SetStudyX(400);
    fish.SetNod(true);
    float lowest = 1e9f;
    // The swim ends together with the pause, so the lowest point seen is the bottom of the nod:
    // 200 - 40 = 160.
    for (int i = 0; i < 100000 && fish.Step(DT); ++i)
        lowest = std::min(lowest, fish.GetPosition().y);
    EXPECT_NEAR(lowest, 160, 0.5f);
}

TEST_F(FishWayTest, AStudyPointAlreadyPassedIsGivenUp)
{
    TestTank tank;
    TestFish fish(tank, 30, 0);
    fish.PutAt(100, 200, 140);
    fish.GoTo(600, 200, 140, -1, 0, true);
    // At four fifths of the way, where a pause would begin, the fish is near x = 496 and long past
    // 300. It then swims on without pausing, and the stop flag goes only in the last tenth of the
    // segment.
    fish.SetStudyX(300);
    int steps = 0;
    while (fish.HasStopFlag() && fish.Step(DT))
        ASSERT_LT(++steps, 100000);
    EXPECT_FALSE(fish.HasStopFlag());
    EXPECT_FALSE(fish.IsPausing());
    EXPECT_GT(fish.GetTravelled() / fish.GetLength(), 0.9f);
}

TEST_F(FishWayTest, ArrivalTimesSteerTheSpeed)
{
    TestTank tank;
    struct Case {
        float arrivalTime, speed;
    };
    // 400 pixels: 100 s is far too long (slowest), 0.5 s far too short (1.5 x 200).
    const Case cases[] = {{100, 50}, {0.5f, 300}};
    // Covering 400 pixels in 100 s needs only 4 a second, which is raised to the lower limit of
    // 50. Half a second would need 800, which is cut to 300.
    for (const Case& c : cases) {
        TestFish fish(tank, 30, 0);
        fish.SetSpeedLimits(50, 200, 100);
        fish.PutAt(100, 200, 200);
        fish.GoTo(500, 200, 200, c.arrivalTime, 0, false);
        // One second of steps covers at most 300 of the 396 pixels counted, so the speed is read
        // while the fish is still swimming.
        for (int i = 0; i < 100; ++i)
            fish.Step(DT);
        EXPECT_FLOAT_EQ(fish.GetSpeed(), c.speed) << c.arrivalTime;
    }
}

TEST_F(FishWayTest, ASwimEndsAtTheDestinationAboveTheFloor)
{
    TestTank tank;
    TestFish fish(tank, 30, 0);
    fish.PutAt(600, 200, 140);
    // Low in the tank, arriving upward: the curve dips under 30, the fish does not.
    fish.GoTo(100, 35, 140, -1, 60, false);
    int steps = 0;
    while (fish.Step(DT)) {
        EXPECT_GE(fish.GetPosition().y, 30);
        ASSERT_LT(++steps, 100000);
    }
    // The step that returns false still puts the fish exactly on point B, and later steps keep
    // returning false.
    EXPECT_FLOAT_EQ(fish.GetPosition().x, 100);
    EXPECT_FLOAT_EQ(fish.GetPosition().y, 35);
    EXPECT_FALSE(fish.Step(DT));
}

TEST_F(FishWayTest, DegenerateSegmentsGiveNumbers)
{
    TestTank tank;
    // No segment yet: nothing to do, nothing undefined.
    TestFish idle(tank, 30, 1);
    FishPoint start = idle.GetPosition();
    EXPECT_FALSE(idle.Step(DT));
    EXPECT_EQ(idle.GetPosition(), start);

    // A fish that may not climb at all swims straight to a higher target.
    TestFish flat(tank, 0, 0);
    // With an angle limit of 0 the two lines used for a meeting point are level, at heights 100
    // and 300, and never cross. The fish must go straight there instead of dividing by tan 0.
    flat.PutAt(100, 100, 140);
    flat.GoTo(500, 300, 140, -1, 0, false);
    EXPECT_FLOAT_EQ(flat.GetPointB().x, 500);
    EXPECT_TRUE(std::isfinite(flat.GetLength()));

    // A turn begun at rest.
    TestFish still(tank, 30, 1);
    still.SetSpeed(0);
    still.PutAt(300, 200, 200);
    still.GoTo(600, 200, 220, -1, 0, false);
    still.Step(DT);
    EXPECT_TRUE(std::isfinite(still.GetTurnOffset()));
    // A turn runs on time and not on speed, so it ends even for a fish that stands still.
    FinishTurn(still);

    // A destination on the fish with no swim cycle to go round it: the
    // segment has no length, which is reported, and stepping it ends it.
    TestFish fish(tank, 30, 0, 0);
    fish.PutAt(300, 200, 140);
    // The failure is caught here and the fish is used further: its length, angle and position must
    // be plain numbers, although the segment has no width to divide by.
    EXPECT_EQ(Refusal([&] { fish.GoTo(300, 200, 140, -1, 0, false); }), "Assertion failed in FishWay.cpp");
    EXPECT_EQ(fish.GetLength(), 0);
    EXPECT_EQ(fish.GetPathAngle(-1), 0);
    EXPECT_FALSE(fish.Step(DT));
    EXPECT_EQ(fish.GetPosition(), FishPoint(300, 200, 140));
}

// A restored fish swims the curve of its saved segment; the reach that curve
// is told to keep within bounds it, even where its ends' angles are near
// upright, and is not far above it.
TEST_F(FishWayTest, ARestoredCurveKeepsWithinItsReach)
{
    TestTank tank;
    const FishPoint start(100, 200, 140);
    const FishPoint end(500, 260, 140);
    struct Case {
        float startAngle;
        float endAngle;
    };
    constexpr float NEAR_UPRIGHT = 89;
    const Case cases[] = {{0, 0}, {30, -30}, {60, 60}, {-80, 85}, {NEAR_UPRIGHT, -NEAR_UPRIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startAngle) + " to " + std::to_string(c.endAngle));
        TestFish fish(tank, 30, 1);
        fish.PutAt(start.x, start.y, start.z);
        fish.SetSegment(start, end, c.endAngle, c.startAngle);
        float reach = FishWay::CurveReach(start, end, c.endAngle, c.startAngle);
        float farthest = 0;
        // Angles near upright make a curve many thousands of pixels long, hence the high cap on
        // steps.
        for (int i = 0; i < 1000000 && fish.Step(DT); ++i)
            farthest = std::max(farthest, std::fabs(fish.GetPosition().y));
        EXPECT_LE(farthest, reach);
        // Near upright at both ends the curve bends far above the tank.
        if (c.startAngle == NEAR_UPRIGHT) {
            // Proves that this case really strains the reach; a fish that hardly moved would pass
            // the check above as well. At 89 degrees each gradient is about 400 x 57.3 = 22900,
            // which lifts the middle of the curve by roughly 5700.
            EXPECT_GT(farthest, 2 * float(BottomControl::POSITION_LIMIT));
        }
    }
}

TEST_F(FishWayTest, TheFishInfoOfTheTemplate)
{
    ObjectSmartPointer<XmlDocumentRead> full =
        ReadText("<Fish7><fishInfo maxAngle=\"25.5\" turnTime=\"0.8\" distPerAnimation=\"42\"/></Fish7>");
    FishWay::Info info = FishWay::ReadInfo(full->GetRootElement());
    EXPECT_FLOAT_EQ(info.maxAngle, 25.5f);
    EXPECT_FLOAT_EQ(info.turnTime, 0.8f);
    EXPECT_FLOAT_EQ(info.distPerAnimation, 42);

    ObjectSmartPointer<XmlDocumentRead> plain = ReadText("<Fish7><fishInfo maxAngle=\"20\" turnTime=\"1\"/></Fish7>");
    // The distance per animation may be left out and is then 30. A missing turn time or a missing
    // fishInfo element is a failure instead, as the last two documents show.
    EXPECT_FLOAT_EQ(FishWay::ReadInfo(plain->GetRootElement()).distPerAnimation, 30);

    ObjectSmartPointer<XmlDocumentRead> noTurn = ReadText("<Fish7><fishInfo maxAngle=\"20\"/></Fish7>");
    EXPECT_NE(FailureOf([&] { FishWay::ReadInfo(noTurn->GetRootElement()); }), "");
    ObjectSmartPointer<XmlDocumentRead> noInfo = ReadText("<Fish7/>");
    EXPECT_NE(FailureOf([&] { FishWay::ReadInfo(noInfo->GetRootElement()); }), "");
}

TEST_F(FishWayTest, PicturePointsIntoTheScene)
{
    TestTank tank;
    struct Case {
        float toX;
        float heading;
        float x, y;
    };
    // Before any step the wobble is at rest. The picture faces left: a
    // rightward path mirrors it.
    const Case cases[] = {
        {600, 0, -10, 5},
        {0, 0, 10, 5},
        {600, 90, -5, -10},
        {0, -90, 5, -10},
    };
    for (const Case& c : cases) {
        TestFish fish(tank, 30, 0);
        fish.PutAt(300, 200, 140);
        fish.GoTo(c.toX, 200, 140, -1, 0, false);
        fish.SetHeading(c.heading);
        // The result is relative to the fish, not to the scene's origin. Mirroring comes before
        // turning: going right, (10, 5) becomes (-10, 5), and a heading of 90 then takes (x, y) to
        // (-y, x), giving (-5, -10).
        FPoint p = fish.TransformPoint(10, 5);
        EXPECT_NEAR(p._x, c.x, 1e-4f) << c.toX << " " << c.heading;
        EXPECT_NEAR(p._y, c.y, 1e-4f) << c.toX << " " << c.heading;
    }
}

} // namespace CZ_TEST_FILE
