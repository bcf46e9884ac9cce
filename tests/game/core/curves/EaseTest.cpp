/*
 * Compares ease with a table of expected values, then checks that the curve has no jumps and that
 * bad arguments are refused.
 */
#include "game/core/curves/Ease.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(EaseTest, AcceleratesRunsAndBrakes)
{
    struct Case {
        float t, a, b;
        float eased;
    };
    // The values fit a speed that climbs to 2 / (2 - a - b) over a, holds, and falls to zero over
    // b. With a = b = 0.2 the peak is 1.25; at t = 0.1 the speed is 0.625 and the distance 0.1 *
    // 0.625 / 2 = 0.03125.
    const Case cases[] = {
        {0.5f, 0.2f, 0.2f, 0.5f},
        {0.1f, 0.2f, 0.2f, 0.03125f},
        {0.9f, 0.2f, 0.2f, 0.96875f},
        {0, 0.2f, 0.2f, 0},
        {1, 0.2f, 0.2f, 1},
        {0.2f, 0.2f, 0.2f, 0.125f},
        {0.3f, 0, 0, 0.3f},
        {0, 0, 0, 0},
        {1, 0, 0, 1},
        {0.25f, 0.5f, 0.5f, 0.125f},
        {0.75f, 0.5f, 0.5f, 0.875f},
        {0.5f, 1, 0, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ease(c.t, c.a, c.b), c.eased) << c.t << " " << c.a << " " << c.b;
}

TEST(EaseTest, ContinuousWhereThePhasesMeet)
{
    const float a = 0.3f, b = 0.1f, e = 1e-4f;
    // The samples lie 2e apart and the peak slope is 2 / 1.6 = 1.25, so a continuous curve differs
    // by at most about 2.5e.
    EXPECT_NEAR(ease(a - e, a, b), ease(a + e, a, b), 3 * e);
    EXPECT_NEAR(ease(1 - b - e, a, b), ease(1 - b + e, a, b), 3 * e);
}

TEST(EaseTest, ArgumentsAreChecked)
{
    struct Case {
        float t, a, b;
        const char* check; // the argument the case breaks
    };
    const Case cases[] = {
        {0.5f, 0.6f, 0.6f, "a + b <= 1.0f"},          {-0.1f, 0.2f, 0.2f, "0.0f <= t && t <= 1.0f"},
        {1.1f, 2, 2, "0.0f <= t && t <= 1.0f"},       {0.5f, -0.2f, 0.2f, "0.0f <= a && a <= 1.0f"},
        {0.5f, 0.2f, 1.5f, "0.0f <= b && b <= 1.0f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { ease(c.t, c.a, c.b); }), "Assertion failed in Ease.h") << c.check;
}

} // namespace CZ_TEST_FILE
