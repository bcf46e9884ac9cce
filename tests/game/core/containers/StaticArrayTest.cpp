/*
 * Checks that StaticArray starts with zeroed or empty elements, knows its size at compile time,
 * and refuses indexes outside it. A bad index is seen both as a caught refusal and as a process
 * exit with code 1.
 */
#include "game/core/containers/StaticArray.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(StaticArrayTest, IndexChecks)
{
    StaticArray<int, 4> borders;
    static_assert(StaticArray<int, 4>::size() == 4, "");
    for (int pos = 0; pos < 4; ++pos) {
        EXPECT_EQ(borders[pos], 0);
        EXPECT_EQ(FailureOf([&] { borders[pos] = pos * 10; }), "");
    }
    EXPECT_EQ(borders[3], 30);
    for (int pos : {4, -1}) {
        EXPECT_EQ(Refusal([&] { borders[pos] = 1; }), "Assertion failed in StaticArray.h") << pos;
    }
    // The failed writes went nowhere.
    EXPECT_EQ(borders[0], 0);

    // The const array goes through the read-only index operator, which must check its range too.
    const StaticArray<std::string, 2> names{};
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(Refusal([&] { (void)names[2]; }), "Assertion failed in StaticArray.h");
}

TEST(StaticArrayDeathTest, BadIndexEndsProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    StaticArray<float, 4> array;
    EXPECT_EXIT(array[4] = 1, ::testing::ExitedWithCode(1), "Assertion failed: .*\n\n.*StaticArray\\.h, line [0-9]+");
}

} // namespace CZ_TEST_FILE
