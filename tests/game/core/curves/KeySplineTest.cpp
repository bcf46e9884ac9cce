#include "game/core/curves/KeySpline.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

struct TimedValue {
    float time;
    float value;
};

KeySpline Spline(std::initializer_list<TimedValue> keys)
{
    KeySpline spline;
    for (const TimedValue& key : keys)
        spline.AddKey(key.value, key.time);
    spline.CalculateGradient(false);
    return spline;
}

} // namespace

TEST(KeySplineTest, NewKeysHoldTheirValueTwiceAndNoTangents)
{
    KeySpline spline;
    spline.AddKey(3, 0.5f);
    const KeySpline::Key& key = spline.keys[0];
    EXPECT_EQ(key.value, 3);
    EXPECT_EQ(key.valueCopy, 3);
    EXPECT_EQ(key.time, 0.5f);
    EXPECT_EQ(key.inTangent, 0);
    EXPECT_EQ(key.outTangent, 0);
}

TEST(KeySplineTest, TangentsAreSortedByTimeAndScaledBySpans)
{
    KeySpline peak = Spline({{1, 0}, {0, 0}, {0.5f, 1}}); // added out of order
    ASSERT_EQ(peak.keys.size(), 3u);
    EXPECT_EQ(peak.keys[0].time, 0);
    EXPECT_EQ(peak.keys[1].time, 0.5f);
    EXPECT_EQ(peak.keys[0].outTangent, 0.25f);
    EXPECT_EQ(peak.keys[1].inTangent, 0);
    EXPECT_EQ(peak.keys[1].outTangent, 0);
    EXPECT_EQ(peak.keys[2].inTangent, -0.25f);

    // Uneven spans share the interior tangent out by their lengths.
    KeySpline uneven = Spline({{0, 0}, {0.25f, 1}, {1, 3}});
    EXPECT_EQ(uneven.keys[0].outTangent, 0.125f);
    EXPECT_EQ(uneven.keys[1].inTangent, 0.75f);
    EXPECT_EQ(uneven.keys[1].outTangent, 2.25f);
    EXPECT_EQ(uneven.keys[2].inTangent, 0.75f);

    // Keys at one time keep the order they were added in.
    KeySpline tied = Spline({{0.5f, 1}, {0.5f, 2}, {0, 0}});
    EXPECT_EQ(tied.keys[1].value, 1);
    EXPECT_EQ(tied.keys[2].value, 2);
}

TEST(KeySplineTest, ValuesAtKeysBetweenThemAndPastTheEnds)
{
    KeySpline peak = Spline({{0, 0}, {0.5f, 1}, {1, 0}});
    struct Case {
        float t;
        float value;
        float gradient;
    };
    const Case cases[] = {
        {0, 0, 0.25f},              // the first key: sector 0 at s = 0
        {0.25f, 0.53125f, 1.4375f}, // sector 0 at s = 0.5
        {0.5f, 1, 0},               // up to and including the second key's time
        {0.75f, 0.53125f, -1.4375f},
        {1, 0, -0.25f},
        {1.5f, -24, -32}, // after the last key: the first sector at s = 3
        {-0.5f, 4, -10},  // before the first: the first sector at s = -1
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(peak.GetValue(c.t), c.value) << c.t;
        EXPECT_FLOAT_EQ(peak.GetGradient(c.t), c.gradient) << c.t;
    }
    EXPECT_FLOAT_EQ(peak.getFrame(1, 0.5f), 0.53125f);
    EXPECT_FLOAT_EQ(peak.getGradient(0, 0.5f), 1.4375f);
}

TEST(KeySplineTest, KeysAtOneTimeGiveNumbers)
{
    // A reader that appends its closing key at the time of the data's own last key.
    KeySpline step = Spline({{1, 0}, {1, 5}});
    EXPECT_EQ(step.GetValue(0.5f), 0);
    EXPECT_EQ(step.GetValue(1), 0);
    EXPECT_EQ(step.GetValue(2), 5);
    EXPECT_EQ(step.GetGradient(0.5f), 0);

    KeySpline three = Spline({{0.5f, 0}, {0.5f, 5}, {0.5f, 9}});
    for (const KeySpline::Key& key : three.keys) {
        EXPECT_FALSE(std::isnan(key.inTangent));
        EXPECT_FALSE(std::isnan(key.outTangent));
    }
    EXPECT_EQ(three.GetValue(1), 5);
}

TEST(KeySplineTest, TooFewKeysAreReported)
{
    const char* const TOO_FEW = "Assertion failed in KeySpline.h";
    EXPECT_EQ(Refusal([] { Spline({{0, 1}}); }), TOO_FEW);
    EXPECT_EQ(Refusal([] { KeySpline().GetValue(0.5f); }), TOO_FEW);
    EXPECT_EQ(Refusal([] { Spline({{0, 1}, {1, 2}}).getFrame(1, 0); }), "Assertion failed in KeySpline.h");
    KeySpline one;
    one.AddKey(7, 0);
    float value = 0;
    RunWhileUnwinding([&] {
        one.CalculateGradient(false);
        value = one.GetValue(0.5f);
    });
    EXPECT_EQ(value, 7);
}

} // namespace CZ_TEST_FILE
