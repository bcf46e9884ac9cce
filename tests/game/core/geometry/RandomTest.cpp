/*
 * Fixes the exact number sequences of a seeded generator and the range of the float helper built
 * on it. The generator's state is shared by the whole program, so a test seeds it before drawing,
 * or runs in a fresh process when the unseeded start is the subject.
 */
#include "game/core/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

std::vector<int> FirstValues(unsigned seed, int count)
{
    Random::Srand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random::Rand());
    return values;
}

// A seed whose first value is the largest one.
unsigned SeedGivingMax()
{
    // The loop ends only when a seed is found. By then one value has been drawn, so callers must
    // pass the result to Srand again to get the largest value next.
    for (unsigned seed = 0;; ++seed) {
        Random::Srand(seed);
        if (Random::Rand() == Random::RANDOM_MAX)
            return seed;
    }
}

} // namespace

TEST(RandomTest, KnownSequences)
{
    EXPECT_EQ(FirstValues(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    EXPECT_EQ(FirstValues(0, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
    EXPECT_EQ(FirstValues(12345, 3), (std::vector<int>{7584, 19164, 25795}));
    // The state wraps at 32 bits.
    EXPECT_EQ(FirstValues(0xFFFFFFFFu, 3), (std::vector<int>{35, 29739, 3374}));
}

TEST(RandomTest, StartsAsIfSeededWithOne)
{
    // A freshly started program, untouched by the other tests' seeds.
    std::string style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The threadsafe style starts the program anew for this statement, so no earlier seed is
    // carried over. The && fixes the order of the two draws, and the exit code brings the verdict
    // back.
    EXPECT_EXIT(std::exit(Random::Rand() == 41 && Random::Rand() == 18467 ? 0 : 2), ::testing::ExitedWithCode(0), "");
    ::testing::FLAGS_gtest_death_test_style = style;
}

TEST(RandomTest, ValuesStayWithinFifteenBits)
{
    Random::Srand(7);
    // Both start at the opposite end, so the first draw replaces them.
    int low = Random::RANDOM_MAX, high = 0;
    for (int i = 0; i < 200000; ++i) {
        int value = Random::Rand();
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
}

TEST(RandomFloatTest, ReachesButNeverExceedsMaxLessOneThousandth)
{
    Random::Srand(SeedGivingMax());
    // The next draw is the largest one, which maps to the upper bound: 1 - 0.001 = 0.999.
    EXPECT_EQ(RandomFloat(1), 0.999f);
    Random::Srand(SeedGivingMax());
    EXPECT_FLOAT_EQ(RandomFloat(10), 9.999f);

    Random::Srand(3);
    for (int i = 0; i < 10000; ++i) {
        float value = RandomFloat(1);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 0.999f);
    }
}

} // namespace CZ_TEST_FILE
