/*
 * Checks that ExactPositionSpline moves six separate channels from one time value. Keys are added
 * first, CalculateGradients prepares the channels, and SetTime then writes the results into the
 * public fields that Values collects. The remaining tests cover times outside 0 to 1 and channels
 * with too few keys.
 */
#include "game/core/curves/ExactPositionSpline.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <array>

namespace CZ_TEST_FILE {

namespace {

std::array<float, 6> Values(const ExactPositionSpline& s) { return {s.x, s.y, s.depth, s.xAngle, s.yAngle, s.zAngle}; }

// Gives each channel its own numbers, so that a mixed-up channel shows. The key for time 1 is
// added first, which makes the results depend on the keys being put in time order.
ExactPositionSpline ThreeKeys()
{
    ExactPositionSpline spline;
    spline.AddKey(1, 10, 20, 3, 1, 2, 3);
    spline.AddKey(0, 0, 10, 1, 0, 0, 0);
    spline.AddKey(0.5f, 4, 16, 2, 0.5f, 1, 1.5f);
    spline.CalculateGradients();
    return spline;
}

} // namespace

TEST(ExactPositionSplineTest, StartsAtZeroWithEmptyChannels)
{
    ExactPositionSpline spline;
    EXPECT_EQ(Values(spline), (std::array<float, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(spline.zAngleSpline.keys.empty());
}

TEST(ExactPositionSplineTest, EachChannelFollowsItsOwnKeys)
{
    ExactPositionSpline spline = ThreeKeys();
    spline.SetTime(0);
    EXPECT_EQ(Values(spline), (std::array<float, 6>{0, 10, 1, 0, 0, 0}));
    spline.SetTime(0.5f);
    EXPECT_EQ(Values(spline), (std::array<float, 6>{4, 16, 2, 0.5f, 1, 1.5f}));
    spline.SetTime(1);
    EXPECT_EQ(Values(spline), (std::array<float, 6>{10, 20, 3, 1, 2, 3}));
    // Between keys the expected value is taken from the channel's own spline, so this checks the
    // forwarding of the time and not the curve's formula.
    spline.SetTime(0.25f);
    EXPECT_EQ(spline.x, spline.xSpline.GetValue(0.25f));
    EXPECT_EQ(spline.depth, spline.depthSpline.GetValue(0.25f));
    EXPECT_EQ(spline.zAngle, spline.zAngleSpline.GetValue(0.25f));
    EXPECT_NE(spline.x, spline.y);
}

TEST(ExactPositionSplineTest, TimeOutsideZeroToOneIsReported)
{
    ExactPositionSpline spline = ThreeKeys();
    for (float time : {1.2f, -0.1f})
        EXPECT_EQ(Refusal([&] { spline.SetTime(time); }), "Assertion failed in ExactPositionSpline.h");
}

TEST(ExactPositionSplineTest, EveryChannelNeedsTwoKeysCheckedInOrder)
{
    const char* const names[] = {"xSpline", "ySpline", "depthSpline", "xAngleSpline", "yAngleSpline", "zAngleSpline"};
    // Each round leaves exactly one channel with a single key while the others get a second one.
    for (int shortChannel = 0; shortChannel < 6; ++shortChannel) {
        ExactPositionSpline spline;
        spline.AddKey(0, 1, 1, 1, 1, 1, 1);
        // The order must match names, since shortChannel indexes both. Keys added directly to a
        // channel take the value first and then the time, unlike the time-first AddKey of the
        // whole spline.
        KeySpline* channels[] = {&spline.xSpline,      &spline.ySpline,      &spline.depthSpline,
                                 &spline.xAngleSpline, &spline.yAngleSpline, &spline.zAngleSpline};
        for (int i = 0; i < 6; ++i)
            if (i != shortChannel)
                channels[i]->AddKey(2, 1);
        // The check that refused names the first channel short of keys.
        std::string failure = FailedCheck([&] { spline.CalculateGradients(); });
        EXPECT_EQ(failure.rfind("Assertion failed: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(std::string(names[shortChannel]) + ".keys.size()"), std::string::npos) << failure;
    }
}

} // namespace CZ_TEST_FILE
