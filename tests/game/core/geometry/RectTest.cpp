/*
 * Checks an integer rectangle given by a corner and a size: which points it contains, how it is
 * moved and how sizes compare. The left and top edges belong to it, the right and bottom edges do
 * not. Negative sizes are refused both at construction and when a point is tested.
 */
#include "game/core/geometry/Rect.h"
#include "game/core/text/Int.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(RectTest, ContainsIsHalfOpen)
{
    Rect r(0, 0, 10, 5);
    struct Case {
        int px, py;
        bool inside;
    };
    // Inside are x from 0 to 9 and y from 0 to 4; 10 and 5 are the first values outside.
    const Case cases[] = {
        {0, 0, true},   {9, 4, true},   {10, 0, false}, {0, 5, false},
        {-1, 0, false}, {0, -1, false}, {10, 5, false}, {5, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.px, c.py), c.inside) << c.px << "," << c.py;

    Rect moved(-20, 30, 4, 4);
    EXPECT_TRUE(moved.Contains(-20, 33));
    EXPECT_FALSE(moved.Contains(-16, 33));
    // With no width or height, not even the rectangle's own corner is inside.
    EXPECT_FALSE(Rect(3, 3, 0, 0).Contains(3, 3));
}

TEST(RectTest, ContainsAtTheEndOfTheIntRange)
{
    // x + width is beyond the int range: the far columns are still inside.
    Rect r(Int::MAX_VALUE - 1, Int::MAX_VALUE - 2, 10, 10);
    EXPECT_TRUE(r.Contains(Int::MAX_VALUE, Int::MAX_VALUE));
    EXPECT_TRUE(r.Contains(Int::MAX_VALUE - 1, Int::MAX_VALUE - 2));
    EXPECT_FALSE(r.Contains(Int::MAX_VALUE - 2, Int::MAX_VALUE));
    EXPECT_FALSE(r.Contains(Int::MIN_VALUE, Int::MAX_VALUE));

    // The right edge is Int::MIN_VALUE + Int::MAX_VALUE = -1, so -2 is the last column inside.
    Rect low(Int::MIN_VALUE, Int::MIN_VALUE, Int::MAX_VALUE, 1);
    EXPECT_TRUE(low.Contains(Int::MIN_VALUE, Int::MIN_VALUE));
    EXPECT_TRUE(low.Contains(-2, Int::MIN_VALUE));
    EXPECT_FALSE(low.Contains(-1, Int::MIN_VALUE));
}

TEST(RectTest, NegativeSizesFail)
{
    EXPECT_EQ(Refusal([] { Rect(0, 0, -1, 5); }), "Assertion failed in Rect.h");
    EXPECT_EQ(Refusal([] { Rect(0, 0, 1, -5); }), "Assertion failed in Rect.h");
    EXPECT_EQ(Refusal([] { Rect(0, 0, 3, 3).MovedTo(1, 1); }), "");

    Rect broken;
    // Changing the field directly skips the constructor's check, so Contains has to look at the
    // size again.
    broken.width = -2;
    EXPECT_EQ(Refusal([&] { broken.Contains(0, 0); }), "Assertion failed in Rect.h");
    // The width is made valid again so that the next failure can only come from the height.
    broken.width = 2;
    broken.height = -1;
    EXPECT_EQ(Refusal([&] { broken.Contains(0, 0); }), "Assertion failed in Rect.h");
}

TEST(RectTest, MovedToAndSizeComparison)
{
    Rect r(1, 2, 30, 40);
    EXPECT_EQ(r.MovedTo(-5, 7), Rect(-5, 7, 30, 40));
    // Position is ignored, but width and height are compared each with its own: 30 by 40 differs
    // from 40 by 30.
    EXPECT_TRUE(r.IsEqualToHW(Rect(100, 100, 30, 40)));
    EXPECT_FALSE(r.IsEqualToHW(Rect(1, 2, 40, 30)));
    EXPECT_FALSE(r.IsEqualToHW(Rect(1, 2, 30, 41)));
}

} // namespace CZ_TEST_FILE
