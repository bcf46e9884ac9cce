/*
 * Pins down the numeric helpers that the geometry code builds on: constants, rounding, sign,
 * absolute value, clamping, interpolation and wrapping of degrees. Most tests run a table of
 * inputs chosen at the edges, where float rounding, integer overflow, NaN or signed zero would
 * expose a simpler formula. The helpers are called as free or static functions, so the tests share
 * no state.
 */
#include "game/core/geometry/Math.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace CZ_TEST_FILE {

namespace {

// Copies the bytes with memcpy, since reading a float through an integer pointer is undefined
// behaviour. Comparing bits pins one exact float.
std::uint32_t BitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

const float INF = std::numeric_limits<float>::infinity();
const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(MathTest, ConstantsHaveTheirExactValues)
{
    // This is one float step below the value nearest to pi, 0x40490FDB. Doubled it gives 6.283185
    // and not 6.2831855, and the angle wrapping depends on that smaller full turn.
    EXPECT_EQ(BitsOf(Math::PI), 0x40490FDAu);
    EXPECT_EQ(Math::PI * 2, 6.283185f);
    EXPECT_LT(Math::PI * 2, 6.2831855f);
    EXPECT_EQ(INT_FLOAT_RANGE, 1 << 24);
    EXPECT_EQ(Int::MIN_VALUE, std::numeric_limits<int>::min());
    EXPECT_EQ(Int::MAX_VALUE, std::numeric_limits<int>::max());
}

TEST(MathTest, RoundIsHalfAwayFromZero)
{
    struct Case {
        float x;
        int rounded;
    };
    const Case cases[] = {
        {2.5f, 3},
        {-2.5f, -3},
        {0.49f, 0},
        {-0.49f, 0},
        {0.5f, 1},
        {-0.5f, -1},
        {1.4999999f, 1},
        {0.0f, 0},
        {-0.0f, 0},
        {16777216.0f, 16777216},
        {-16777216.0f, -16777216},
        // Float sums would get these wrong: 0.49999997 + 0.5f is 1, and 8388609 + 0.5f rounds to even.
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {8388609.0f, 8388609},
        {-8388609.0f, -8388609},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math::round(c.x), c.rounded) << c.x;
}

TEST(MathTest, SignAndAbs)
{
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(Int::MIN_VALUE), -1);
    EXPECT_EQ(Sign(7), 1);
    EXPECT_EQ(Sign(-0.001f), -1.0f);
    // Negative zero compares equal to zero, so it counts as having no sign.
    EXPECT_EQ(Sign(-0.0f), 0.0f);
    EXPECT_EQ(Sign(INF), 1.0f);
    // NaN is neither below, above nor equal to zero, so no answer would be right and the call is
    // refused.
    EXPECT_EQ(Refusal([] { Sign(NAN_VALUE); }), "Assertion failed in Math.h");

    EXPECT_EQ(Math::Abs(-5), 5);
    EXPECT_EQ(Math::Abs(Int::MAX_VALUE), Int::MAX_VALUE);
    EXPECT_EQ(Math::Abs(-Int::MAX_VALUE), Int::MAX_VALUE);
    // The magnitude 2147483648 is one more than an int can hold, whereas -Int::MAX_VALUE above
    // still has a positive counterpart.
    EXPECT_EQ(Refusal([] { Math::Abs(Int::MIN_VALUE); }), "Assertion failed in Math.h");
}

TEST(MathTest, ClampMinMaxAndTies)
{
    // The bounds come first and the value to clamp comes last.
    EXPECT_EQ(Math::Clamp(0, 1, -0.5f), 0.0f);
    EXPECT_EQ(Math::Clamp(0, 1, 1.5f), 1.0f);
    EXPECT_EQ(Math::Clamp(0, 1, 0.25f), 0.25f);
    EXPECT_EQ(Math::Min(3, -2), -2);
    EXPECT_EQ(Math::Max(3, -2), 3);
    // The first argument wins a tie: +0 and -0 compare equal but keep their sign bit.
    EXPECT_FALSE(std::signbit(Math::Max(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(Math::Max(-0.0f, 0.0f)));
}

TEST(MathTest, Lerp)
{
    EXPECT_EQ(math::lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(math::lerp(4.0f, 2.0f, 0.25f), 3.5f);

    struct Case {
        unsigned a, b;
        float t;
        unsigned result;
    };
    // Falling pairs matter because 20 - 80 wraps around in unsigned arithmetic; the right result
    // is 80 - 60 * 0.25 = 65. The last row lies above the int range, so a detour through int would
    // spoil it.
    const Case cases[] = {
        {80, 20, 0.25f, 65},
        {20, 80, 0.25f, 35},
        {100, 0, 1.0f, 0},
        {100, 0, 0.0f, 100},
        {0, 100, 0.5f, 50},
        {7, 7, 0.3f, 7},
        {0, 4000000000u, 0.5f, 2000000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math::lerp(c.a, c.b, c.t), c.result) << c.a << " " << c.b << " " << c.t;
}

TEST(MathTest, NormalizeDegrees)
{
    struct Case {
        float in, out;
    };
    // The result lies in [0, 360): -725 needs three turns added, -725 + 1080 = 355, while 360
    // itself becomes 0. The tiny positive value must come back unchanged.
    const Case cases[] = {
        {-30, 330},
        {720, 0},
        {0, 0},
        {359.5f, 359.5f},
        {360, 0},
        {-360, 0},
        {-725, 355},
        {1e-7f, 1e-7f},
        // Just below zero, one turn up rounds to 360, which then wraps to 0.
        {-1e-6f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeDegrees(c.in), c.out) << c.in;
}

TEST(MathTest, WrapEndsForValuesFarOutside)
{
    // Stepping by 360 could not change these values any more.
    float far = NormalizeDegrees(1e30f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LT(far, 360.0f);
    float farBelow = NormalizeDegrees(-3e12f);
    EXPECT_GE(farBelow, 0.0f);
    EXPECT_LT(farBelow, 360.0f);
    // An infinite angle has no remainder, so the answer is NaN and the call still returns.
    EXPECT_TRUE(std::isnan(NormalizeDegrees(INF)));
    EXPECT_TRUE(std::isnan(NormalizeDegrees(-INF)));
    EXPECT_TRUE(std::isnan(NormalizeDegrees(NAN_VALUE)));
    // Far, but still exact in steps.
    EXPECT_EQ(NormalizeDegrees(360.0f * 10000 + 90), 90.0f);
}

} // namespace CZ_TEST_FILE
