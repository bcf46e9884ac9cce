/*
 * Checks vector arithmetic and the angle from one direction to another, measured counterclockwise
 * in the xy plane examples. Products use small values that floats hold exactly, while normalised
 * vectors and angles get tolerances. The last test looks for inputs where rounding pushes a cosine
 * past 1.
 */
#include "game/core/geometry/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

TEST(Vector3Test, Products)
{
    Vector3 a(1, 2, 3);
    Vector3 b(-4, 5, 0.5f);
    EXPECT_EQ(Vector3::Dot(a, b), 1 * -4 + 2 * 5 + 3 * 0.5f);
    // Works out to (1 - 15, -12 - 0.5, 5 + 8) = (-14, -12.5, 13). Swapping the operands would flip
    // the signs.
    EXPECT_EQ(Vector3::Cross(a, b), Vector3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4));
    EXPECT_EQ(Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(2, 3, 6).Length(), 7.0f);
    EXPECT_EQ(Vector3(2, 4, 8) / 4.0f, Vector3(0.5f, 1, 2));
    EXPECT_EQ(Vector3(1, 2, 3) + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(Vector3(1, 2, 3) - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));

    Vector3 n = Vector3::Normalize(Vector3(0, 3, 4));
    EXPECT_FLOAT_EQ(n.x, 0);
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
}

TEST(Vector3Test, AngleBetweenTurnsCounterClockwise)
{
    struct Case {
        Vector3 a, b;
        float angle;
    };
    // Going from the y axis to the x axis is a clockwise quarter turn, so counterclockwise it is a
    // full turn less 1.5707964. The lengths differ in several rows and must not matter.
    const Case cases[] = {
        {Vector3(1, 0, 0), Vector3(0, 1, 0), 1.5707964f},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), 6.2831855f - 1.5707964f},
        {Vector3(1, 0, 0), Vector3(-1, 0, 0), 3.1415927f},
        {Vector3(2, 0, 0), Vector3(1, 1, 0), 0.7853982f},
        {Vector3(1, 1, 0), Vector3(2, 0, 0), 6.2831855f - 0.7853982f},
        {Vector3(3, 0, 0), Vector3(1, 0, 0), 0.0f},
    };
    for (const Case& c : cases) {
        float angle = AngleBetween(c.a, c.b);
        EXPECT_NEAR(angle, c.angle, 1e-5f);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, 6.2831855f);
    }
}

TEST(Vector3Test, AngleBetweenParallelDirectionsIsANumber)
{
    // For these the dot product of the normalised vectors rounds past 1.
    int checked = 0;
    for (int i = 1; i < 200; ++i) {
        Vector3 v(0.1f * i, 0.37f * i, -0.73f * i);
        // Scaling keeps the direction but changes the rounding, so the two normalised vectors need
        // not be identical.
        Vector3 same = v * 3.0f;
        Vector3 na = Vector3::Normalize(v);
        Vector3 nb = Vector3::Normalize(same);
        // An arc cosine of anything above 1 is NaN, so these are the pairs that put the limiting
        // to the test.
        if (Vector3::Dot(na, nb) > 1)
            ++checked;
        float angle = AngleBetween(v, same);
        ASSERT_FALSE(std::isnan(angle)) << i;
        // Rounding can tip the pair to either side, so an angle just under a full turn counts as
        // parallel too.
        EXPECT_TRUE(angle < 1e-3f || angle > 6.28f) << angle;
        float opposite = AngleBetween(v, -same);
        ASSERT_FALSE(std::isnan(opposite)) << i;
        EXPECT_NEAR(opposite, 3.1415927f, 1e-3f);
    }
    // Guards the test itself: without such a pair the loop would pass and prove nothing.
    EXPECT_GT(checked, 0) << "no case reached the rounding problem";
}

} // namespace CZ_TEST_FILE
