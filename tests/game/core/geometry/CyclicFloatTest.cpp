/*
 * Exercises a counter that grows by steps and is folded back by whole cycle lengths, then read
 * raw, as a fraction of the cycle or as that fraction scaled. One counter lives through each
 * sequence of calls, so the expected values depend on the calls before them.
 */
#include "game/core/geometry/CyclicFloat.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CZ_TEST_FILE {

TEST(CyclicFloatTest, UpdateWrapsWholeCycles)
{
    CyclicFloat c(2.0f);
    EXPECT_EQ(c.GetCounter(), 0.0f);
    // Two whole cycles of 2 drop out of 5 and leave 1, so the phase below is 1 / 2 = 0.5.
    EXPECT_EQ(c.Update(5.0f), 1.0f);
    EXPECT_EQ(c.GetPhase(), 0.5f);
    EXPECT_EQ(c.GetScaledPhase(4), 2.0f);
    EXPECT_EQ(c.GetScaledPhase(0.5f), 0.25f);
    EXPECT_EQ(c.Update(1.0f), 0.0f);
    EXPECT_EQ(c.Update(1.5f), 1.5f);
    EXPECT_EQ(c.Update(0.0f), 1.5f);
}

TEST(CyclicFloatTest, SetCounter)
{
    CyclicFloat c(2.0f);
    EXPECT_EQ(c.SetCounter(7.0f), 1.0f);
    EXPECT_EQ(c.SetCounter(2.0f), 0.0f);
    // Folding applies from the cycle length upwards; a negative value is stored as given.
    EXPECT_EQ(c.SetCounter(-3.0f), -3.0f);
    EXPECT_EQ(c.GetCounter(), -3.0f);
}

TEST(CyclicFloatTest, Checks)
{
    EXPECT_EQ(Refusal([] { CyclicFloat(2.0f).Update(-1.0f); }), "Assertion failed in CyclicFloat.h");
    EXPECT_EQ(Refusal([] { CyclicFloat(0.0f).Update(1.0f); }), "Assertion failed in CyclicFloat.h");
    EXPECT_EQ(Refusal([] { CyclicFloat(0.0f).SetCounter(1.0f); }), "Assertion failed in CyclicFloat.h");
    EXPECT_EQ(Refusal([] { CyclicFloat(0.0f).GetPhase(); }), "Assertion failed in CyclicFloat.h");
}

TEST(CyclicFloatTest, HugeStepsEnd)
{
    // Single subtractions could not change these counters any more.
    CyclicFloat c(0.5f);
    float counter = c.Update(3e9f);
    EXPECT_GE(counter, 0.0f);
    EXPECT_LT(counter, 0.5f);
    EXPECT_EQ(c.SetCounter(1e30f), std::fmod(1e30f, 0.5f));

    CyclicFloat endless(1.0f);
    endless.Update(std::numeric_limits<float>::infinity());
    // Infinity has no remainder, so the call ends with NaN instead of looping.
    EXPECT_TRUE(std::isnan(endless.GetCounter()));

    // Even with an unusable cycle length, when the check does not stop the program.
    CyclicFloat empty(0.0f);
    RunWhileUnwinding([&] { empty.Update(1.0f); });
    EXPECT_EQ(empty.GetCounter(), 1.0f);
}

} // namespace CZ_TEST_FILE
