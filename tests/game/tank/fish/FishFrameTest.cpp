#include "game/tank/fish/FishWay.h"
#include "../TestTank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using FishFrameTest = TankTest;

constexpr float DT = 0.01f;

// The animations a fish shows, in order, from now until its path ends, each
// named once when it starts.
std::vector<std::string> PlayedAnimations(TestFish& fish, int sideSwims)
{
    std::vector<std::string> played;
    for (int i = 0; i < 100000; ++i) {
        fish.ChooseFrame(sideSwims);
        if (played.empty() || played.back() != fish.GetAnimationName())
            played.push_back(fish.GetAnimationName());
        if (!fish.Step(DT))
            break;
    }
    return played;
}

} // namespace

TEST_F(FishFrameTest, SwimVariantsAfterATurn)
{
    TestTank tank;
    struct Case {
        int sideSwims;
        float distance; // flat, to the right: about distance / 30 swim cycles
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {1, 160, {"front_turn", "side_swim"}},
        {3, 160, {"front_turn", "side_swim"}},
        {2, 160, {"front_turn", "side_swim_1", "side_swim"}},
        {4, 100, {"front_turn", "side_swim_1", "side_swim_3", "side_swim"}},
        {4, 160, {"front_turn", "side_swim_1", "side_swim_2", "side_swim_3", "side_swim"}},
        // Too short for a variant.
        {4, 80, {"front_turn", "side_swim"}},
    };
    for (const Case& c : cases) {
        // A new fish faces left: the first order to the right is a turn.
        TestFish fish(tank, 30, 0.5f);
        fish.PutAt(300, 200, 140);
        fish.GoTo(300 + c.distance, 200, 140, -1, 0, false);
        ASSERT_TRUE(fish.IsTurning());
        EXPECT_EQ(PlayedAnimations(fish, c.sideSwims), c.played) << c.sideSwims << " " << c.distance;
    }
}

TEST_F(FishFrameTest, PhaseFollowsTheDistanceSwum)
{
    TestTank tank;
    TestFish fish(tank, 30, 0.5f);
    fish.PutAt(300, 200, 140);
    fish.GoTo(620, 200, 140, -1, 0, false);
    while (fish.IsTurning())
        fish.Step(DT);
    fish.SetSpeed(100);
    // A flat path: the arc length is the x distance, one cycle every 30.
    for (int frame = 0; frame < 150; ++frame) {
        ASSERT_TRUE(fish.Step(DT));
        int i = 0;
        int n = 0;
        float phase = fish.GetAnimationPhase(i, n);
        // The path's length leaves out the curve's last 1 %, the phase counts it.
        float swum = fish.GetTravelled() / 0.99f;
        EXPECT_EQ(n, static_cast<int>(fish.GetLength() / 30)) << swum;
        if (i < n - 1) {
            EXPECT_EQ(i, static_cast<int>(swum / 30)) << swum;
            EXPECT_NEAR(phase, swum / 30 - i, 0.01f) << swum;
        }
    }
    // The last cycle stretches to the end of the segment.
    while (fish.Step(DT)) {
    }
    int i = 0;
    int n = 0;
    EXPECT_NEAR(fish.GetAnimationPhase(i, n), 1.0f, 0.02f);
    EXPECT_EQ(i, n - 1);
}

TEST_F(FishFrameTest, TurnFramesFollowTheTurnAndStillSegmentsShowPhaseZero)
{
    TestTank tank;
    TestFish fish(tank, 30, 1.0f);
    fish.PutAt(300, 200, 140);
    int i = 0;
    int n = 0;
    EXPECT_EQ(fish.GetAnimationPhase(i, n), 0.0f);
    fish.GoTo(600, 200, 140, -1, 0, false);
    fish.SetSpeed(0);
    float last = -1;
    while (fish.IsTurning()) {
        fish.ChooseFrame(1);
        EXPECT_NEAR(fish.GetAnimationPhase(), 1 - fish.GetTurnLeft(), 1e-6f);
        EXPECT_GT(fish.GetAnimationPhase(), last);
        last = fish.GetAnimationPhase();
        fish.Step(DT);
    }
    EXPECT_GT(last, 0.95f);
}

} // namespace CZ_TEST_FILE
