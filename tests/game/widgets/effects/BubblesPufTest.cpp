/*
 * Checks a puff of bubbles against a second reckoning of the same motion, done in doubles. Both
 * sides draw from one shared random generator, so the exact comparison seeds it before each of
 * them and then steps both by equal times, matching bubbles by their order. Other tests start from
 * the puff's own bubbles instead and check the ranges of the draws, the rule for sideways motion,
 * the wait before a bubble moves, the empty and directionless puffs, and the pixels drawn.
 */
#include "game/widgets/WidgetFixture.h"

#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/widgets/effects/BubblesPuf.h"
#include "support/Failures.h"

#include <cmath>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The bubble's way as the rules give it, worked out here in doubles.
struct ExpectedBubble {
    double x, y, vx, vy, life, delay;

    // The velocity changes first and the new velocity then moves the bubble; swapping the two
    // would shift every position that is compared.
    void Step(double dt)
    {
        // A waiting bubble neither ages nor moves. The step that takes the delay below zero counts
        // in full: with 0.01 left and a dt of 0.02, the bubble ages and moves by 0.02, not 0.01.
        delay -= dt;
        if (delay >= 0)
            return;
        life -= dt;
        // The speeds from before this step choose the rule. Equal magnitudes take the sideways
        // rule, because the comparison is strict.
        if (std::fabs(vy) > std::fabs(vx)) {
            vx += std::sin(2 * 3.1415925 * life) * dt * 20;
            vy += 100 * dt;
        } else {
            vx += -0.3 * vx * dt;
            vy += (-0.3 * vy + 100) * dt;
        }
        x += vx * dt;
        y += vy * dt;
    }
};

// The cast comes before the division, so the share keeps its fraction; a draw of 32767 gives
// exactly 1.
double Share() { return double(Random::Rand()) / 32767; }

// The bubbles a puff from "from" along the unit direction at speed makes
// under the seed.
std::vector<ExpectedBubble> ExpectedPuff(unsigned seed, double fromX, double fromY, double ux, double uy, double speed,
                                         int count)
{
    Random::Srand(seed);
    std::vector<ExpectedBubble> bubbles;
    for (int i = 0; i < count; ++i) {
        // The order of the draws is part of the result: factor, life, then delay for one bubble
        // before the next bubble begins. Any other order gives different bubbles from the same
        // seed.
        double factor = 0.8 + 0.399 * Share();
        // The start lies 0.02 seconds of travel ahead, 2 units at speed 100. It uses the plain
        // speed without the factor, so all bubbles share one starting point.
        ExpectedBubble b{
            fromX + ux * speed * 0.02, fromY + uy * speed * 0.02, ux * speed * factor, uy * speed * factor, 0, 0};
        b.life = 2 + 1.999 * Share();
        b.delay = 0.249 * Share();
        bubbles.push_back(b);
    }
    return bubbles;
}

} // namespace

class BubblesPufTest : public WidgetTest {};

TEST_F(BubblesPufTest, AFixedSeedGivesExactPositionsAlongTheBurstAndTheRise)
{
    const int COUNT = 5;
    std::vector<ExpectedBubble> expected = ExpectedPuff(SEED, 100, 200, 1, 0, 100, COUNT);
    // Working out the expected bubbles used up draws, so the generator goes back to the seed
    // before the puff makes its own.
    Random::Srand(SEED);
    BubblesPuf puf(FPoint(100.0f, 200.0f), 0, FPoint(300.0f, 200.0f), COUNT, 100);
    ASSERT_EQ(puf.GetBubbles().size(), std::size_t(COUNT));

    const float DT = 0.02f;
    float time = 0;
    bool sawRising = false;
    while (!puf.IsFinished()) {
        puf.Update(DT);
        time += DT;
        for (auto& b : expected)
            b.Step(DT);
        // The bubbles whose life ran out are gone; the rest keep their order.
        std::vector<ExpectedBubble> alive;
        for (const auto& b : expected)
            if (b.life >= 0)
                alive.push_back(b);
        expected = alive;
        ASSERT_EQ(puf.GetBubbles().size(), expected.size()) << "at " << time;
        auto e = expected.begin();
        for (const BubblesPuf::Bubble& b : puf.GetBubbles()) {
            ASSERT_NEAR(b._position._x, e->x, 0.01) << "at " << time;
            ASSERT_NEAR(b._position._y, e->y, 0.01) << "at " << time;
            // A level shot has no vertical speed at first. At about 100 units per second sideways,
            // the gain of 100 per second overtakes the braked sideways speed after roughly 0.9
            // seconds, well within the shortest life.
            sawRising = sawRising || std::fabs(b._velocity._y) > std::fabs(b._velocity._x);
            ++e;
        }
        // The longest delay and life add up to 0.249 + 3.999 = 4.248 seconds; one more step allows
        // for the last partial one.
        ASSERT_LT(time, 4.25f + DT);
    }
    EXPECT_TRUE(sawRising);
    // Every bubble lives between 2 and 4 seconds after its delay.
    EXPECT_GE(time, 2.0f);
}

TEST_F(BubblesPufTest, BubblesStartAlongTheShotAndSizeWithDepth)
{
    struct Case {
        FPoint from, to;
        int depth;
        float halfSize;
        FPoint start;
    };
    // The start is 2 units along the unit direction: (-3, 4) has length 5, so it gives (-0.6, 0.8)
    // and then (-1.2, 1.6). The half sizes fit 3 + 3 * depth / 280, so 140 gives 4.5.
    const Case cases[] = {
        {FPoint(0.0f, 0.0f), FPoint(10.0f, 0.0f), 0, 3.0f, FPoint(2.0f, 0.0f)},
        {FPoint(50.0f, 50.0f), FPoint(50.0f, 0.0f), 280, 6.0f, FPoint(50.0f, 48.0f)},
        {FPoint(0.0f, 0.0f), FPoint(-3.0f, 4.0f), 140, 4.5f, FPoint(-1.2f, 1.6f)},
    };
    for (const Case& c : cases) {
        BubblesPuf puf(c.from, c.depth, c.to, 3, 100);
        EXPECT_FLOAT_EQ(puf.GetHalfSize(), c.halfSize) << c.depth;
        for (const BubblesPuf::Bubble& b : puf.GetBubbles()) {
            EXPECT_NEAR(b._position._x, c.start._x, 1e-5) << c.depth;
            EXPECT_NEAR(b._position._y, c.start._y, 1e-5) << c.depth;
            // 80 % to 120 % of the puff's speed, in the direction of the shot.
            float speed = b._velocity.Length();
            EXPECT_GE(speed, 80.0f);
            EXPECT_LE(speed, 119.91f);
            EXPECT_GE(b._life, 2.0f);
            EXPECT_LE(b._life, 3.999f);
            EXPECT_GE(b._delay, 0.0f);
            EXPECT_LE(b._delay, 0.249f);
        }
    }
}

TEST_F(BubblesPufTest, ADiagonalBubbleIsStillBrakedAndAWaitingOneStaysPut)
{
    Random::Srand(SEED);
    BubblesPuf puf(FPoint(0.0f, 0.0f), 0, FPoint(10.0f, 10.0f), 40, 100);
    // Past every delay: each bubble moved through the sideways rule.
    std::vector<BubblesPuf::Bubble> before(puf.GetBubbles().begin(), puf.GetBubbles().end());
    // This is longer than the greatest delay of 0.249 and far shorter than the least life of 2, so
    // every bubble moves, none disappears, and the two lists still pair up.
    const float DT = 0.25f;
    puf.Update(DT);
    auto b = before.begin();
    for (const BubblesPuf::Bubble& after : puf.GetBubbles()) {
        // Equal components are the tie that must take the sideways rule. From 70.71 each, the step
        // gives about 65.41 across and 90.41 along y.
        ASSERT_EQ(b->_velocity._x, b->_velocity._y);
        float vx = b->_velocity._x;
        EXPECT_NEAR(after._velocity._x, vx + (-0.3f * vx) * DT, 1e-3);
        EXPECT_NEAR(after._velocity._y, vx + (-0.3f * vx + 100) * DT, 1e-3);
        ++b;
    }

    // A step shorter than every delay moves nothing.
    Random::Srand(SEED);
    BubblesPuf waiting(FPoint(0.0f, 0.0f), 0, FPoint(10.0f, 0.0f), 40, 100);
    // Starts above any possible delay, so the first bubble replaces it.
    float shortest = 1;
    for (const BubblesPuf::Bubble& w : waiting.GetBubbles())
        shortest = std::min(shortest, w._delay);
    ASSERT_GT(shortest, 0.0f);
    waiting.Update(shortest / 2);
    for (const BubblesPuf::Bubble& w : waiting.GetBubbles()) {
        EXPECT_EQ(w._position, FPoint(2.0f, 0.0f));
        EXPECT_GE(w._life, 2.0f);
    }
}

TEST_F(BubblesPufTest, AnEmptyPuffIsFinishedAndAPuffWithoutDirectionFails)
{
    BubblesPuf empty(FPoint(0.0f, 0.0f), 0, FPoint(1.0f, 0.0f), 0, 100);
    EXPECT_TRUE(empty.IsFinished());
    // Equal end points leave no direction to normalise, so construction itself has to fail.
    EXPECT_EQ(Refusal([] { BubblesPuf puf(FPoint(5.0f, 5.0f), 10, FPoint(5.0f, 5.0f), 30, 100); }),
              "Assertion failed in FPoint.h");
}

TEST_F(BubblesPufTest, BubblesAddTheirSquaresOnceTheirDelayIsOver)
{
    Random::Srand(SEED);
    // At speed 1 the bubble stays near its start, and depth 280 gives it a half size of 6.
    BubblesPuf puf(FPoint(400.0f, 300.0f), 280, FPoint(400.0f, 400.0f), 1, 1);
    const BubblesPuf::Bubble& bubble = puf.GetBubbles().front();
    ASSERT_GT(bubble._delay, 0.0f);
    auto draw = [&] {
        device.PushColor(Color(100, 100, 100));
        device.DrawRect(0, 0, 800, 600);
        device.PopColor();
        puf.Draw();
        EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
    };
    Frame waiting = DrawFrame(draw);
    EXPECT_EQ(waiting.Scene(400, 300), 0x646464u);

    // The bubble can move several units in this one step, so the place to probe is read back
    // afterwards. Its life is at least 2, so the reference still names a living bubble.
    puf.Update(bubble._delay + 0.001f);
    Point at = bubble._position.GetRounded();
    Frame shown = DrawFrame(draw);
    // White added to grey; a square of 12 around the bubble.
    EXPECT_EQ(shown.Scene(at.x, at.y), WHITE);
    // This probe is near a corner, within 6 on both axes, while the next two at 8 lie just
    // outside.
    EXPECT_EQ(shown.Scene(at.x - 5, at.y + 5), WHITE);
    EXPECT_EQ(shown.Scene(at.x + 8, at.y), 0x646464u);
    EXPECT_EQ(shown.Scene(at.x, at.y - 8), 0x646464u);
}

} // namespace CZ_TEST_FILE
