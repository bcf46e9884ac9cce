/*
 * Checks cubic Hermite interpolation and its derivative, first on plain floats at the ends, in the
 * middle and outside 0 to 1. The point forms are then compared with the float forms, one
 * coordinate at a time.
 */
#include "game/core/curves/Hermite.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(HermiteTest, EndsGiveTheValuesAndGradients)
{
    struct Case {
        float p0, p1, m0, m1;
    };
    const Case cases[] = {{0, 10, 10, 10}, {3, -2, 0, 0}, {-1, 1, 5, -7}, {100, 100, -30, 30}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(HermiteInterpolate(c.p0, c.p1, c.m0, c.m1, 0), c.p0);
        EXPECT_FLOAT_EQ(HermiteInterpolate(c.p0, c.p1, c.m0, c.m1, 1), c.p1);
        EXPECT_FLOAT_EQ(HermiteDerivative(c.p0, c.p1, c.m0, c.m1, 0), c.m0);
        EXPECT_FLOAT_EQ(HermiteDerivative(c.p0, c.p1, c.m0, c.m1, 1), c.m1);
    }
}

TEST(HermiteTest, MiddleAndOutsideTheSector)
{
    // At t = 0.5 the weights are 1/2, 1/8, 1/2, -1/8.
    EXPECT_FLOAT_EQ(HermiteInterpolate(0, 10, 8, 0, 0.5f), 6);
    // At t = 0.5 the derivative's weights are -1.5 and 1.5 for the values and -0.25 for each
    // gradient: 8 * -0.25 = -2 and 10 * 1.5 = 15.
    EXPECT_FLOAT_EQ(HermiteDerivative(0, 10, 8, 0, 0.5f), -2 + 15);
    // Equal gradients of the chord make a straight line, also beyond the ends.
    for (float t : {-1.0f, 0.25f, 2.0f}) {
        EXPECT_FLOAT_EQ(HermiteInterpolate(0, 10, 10, 10, t), 10 * t) << t;
        EXPECT_FLOAT_EQ(HermiteDerivative(0, 10, 10, 10, t), 10) << t;
    }
}

TEST(HermiteTest, PointFormsWorkPerCoordinateThroughTheCheckedPoint)
{
    // x and y get different inputs, so a swapped coordinate would change the result.
    FPoint p = HermiteInterpolate(FPoint(0, 4), FPoint(10, -4), FPoint(8, 0), FPoint(0, 8), 0.5f);
    EXPECT_FLOAT_EQ(p._x, HermiteInterpolate(0, 10, 8, 0, 0.5f));
    EXPECT_FLOAT_EQ(p._y, HermiteInterpolate(4, -4, 0, 8, 0.5f));
    FPoint d = HermiteDerivative(FPoint(0, 4), FPoint(10, -4), FPoint(8, 0), FPoint(0, 8), 0.25f);
    EXPECT_FLOAT_EQ(d._x, HermiteDerivative(0, 10, 8, 0, 0.25f));
    EXPECT_FLOAT_EQ(d._y, HermiteDerivative(4, -4, 0, 8, 0.25f));

    // At t = 3 the second point's weight is -27, which would put x near -2.7e8. The refusal comes
    // from the point type, not from the Hermite code.
    EXPECT_EQ(Refusal([] { HermiteInterpolate(FPoint(0, 0), FPoint(1e7f, 0.0f), FPoint(0, 0), FPoint(0, 0), 3.0f); }),
              "Assertion failed in FPoint.h");
}

} // namespace CZ_TEST_FILE
