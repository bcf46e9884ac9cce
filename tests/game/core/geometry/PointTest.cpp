/*
 * Checks an integer pair with addition, subtraction and scaling, in which overflow wraps around as
 * in 32-bit two's complement.
 */
#include "game/core/geometry/Point.h"
#include "game/core/text/Int.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(PointTest, Arithmetic)
{
    Point a(3, -4);
    Point b(-1, 10);
    EXPECT_EQ(a + b, Point(2, 6));
    EXPECT_EQ(a - b, Point(4, -14));
    EXPECT_EQ(a * -3, Point(-9, 12));
    EXPECT_NE(a, Point(3, 4));
    EXPECT_NE(a, Point(2, -4));

    Point c = a;
    // Comparing addresses shows that += returns the point itself and not a copy.
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, Point(2, 6));
    c -= b;
    EXPECT_EQ(c, a);

    int x = 0, y = 0;
    a.Get(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);
    EXPECT_EQ(Point(), Point(0, 0));
}

TEST(PointTest, WrapsAtTheEndsOfTheIntRange)
{
    EXPECT_EQ(Point(Int::MAX_VALUE, 0) + Point(1, 0), Point(Int::MIN_VALUE, 0));
    EXPECT_EQ(Point(0, Int::MIN_VALUE) - Point(0, 1), Point(0, Int::MAX_VALUE));
    // Doubling -2^31 gives -2^32, which wraps to 0, and doubling 2^30 gives 2^31, which wraps to
    // Int::MIN_VALUE.
    EXPECT_EQ(Point(Int::MIN_VALUE, 1 << 30) * 2, Point(0, Int::MIN_VALUE));
    EXPECT_EQ(Point(Int::MIN_VALUE, 0) * -1, Point(Int::MIN_VALUE, 0));
}

} // namespace CZ_TEST_FILE
