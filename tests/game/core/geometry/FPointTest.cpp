/*
 * Checks a float pair whose coordinates must stay within plus or minus 2^24, both when it is built
 * and when arithmetic produces a new one. Range failures are gathered as text by Refusal and
 * compared through a table of small actions. The remaining tests cover plain arithmetic, rounding
 * to integer points, rotation and angles, where exact comparison gives way to tolerances once
 * trigonometry is involved.
 */
#include "game/core/geometry/FPoint.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace CZ_TEST_FILE {

namespace {

const char* const X_RANGE = "Assertion failed in FPoint.h";
const char* const Y_RANGE = "Assertion failed in FPoint.h";
// This is 2^24. Up to here each whole number has its own float; above it neighbouring floats are 2
// apart, so converting to int and back could lose units.
const float LIMIT = 16777216.0f;
const float ABOVE_LIMIT = 16777218.0f; // the next float above

} // namespace

TEST(FPointTest, RangeIsCheckedOnEveryResult)
{
    EXPECT_EQ(Refusal([] { FPoint(LIMIT, -LIMIT); }), "");
    EXPECT_EQ(Refusal([] { FPoint(16777216, -16777216); }), "");
    // 1 << 30 converts to float without loss, so it is the range check that stops it and not a
    // rounding effect.
    EXPECT_EQ(Refusal([] { FPoint(1 << 30, 0); }), X_RANGE);

    struct Case {
        const char* what;
        std::function<void()> action;
        const char* failure;
    };
    // The operands are valid wherever the result is the subject: 16777216 + 2 gives 16777218, and
    // 1e7 / 0.5 gives 2e7, both past the limit. The NaN row needs a check that demands a value
    // inside the range, because asking whether NaN lies outside is false on both sides.
    const Case cases[] = {
        {"x above", [] { FPoint(ABOVE_LIMIT, 0.0f); }, X_RANGE},
        {"x below", [] { FPoint(-ABOVE_LIMIT, 0.0f); }, X_RANGE},
        {"y above", [] { FPoint(0.0f, ABOVE_LIMIT); }, Y_RANGE},
        {"x NaN", [] { FPoint(std::nanf(""), 0.0f); }, X_RANGE},
        {"sum", [] { FPoint(LIMIT, 0.0f) + FPoint(2.0f, 0.0f); }, X_RANGE},
        {"difference", [] { FPoint(0.0f, -LIMIT) - FPoint(0.0f, 2.0f); }, Y_RANGE},
        {"product", [] { FPoint(1e7f, 0.0f) * 2.0f; }, X_RANGE},
        {"product on the left", [] { 2.0f * FPoint(0.0f, 1e7f); }, Y_RANGE},
        {"quotient", [] { FPoint(1e7f, 0.0f) / 0.5f; }, X_RANGE},
        {"by zero", [] { FPoint(1.0f, 0.0f) / 0.0f; }, "Assertion failed in FPoint.h"},
        {"scale", [] { FPoint(1.0f, 1e7f).Scale(1.0f, -2.0f); }, Y_RANGE},
        {"in place",
         [] {
             // Starts exactly at the limit, so the in-place sum of 33554432 is what fails and not
             // the setup.
             FPoint p(LIMIT, 0.0f);
             p += FPoint(LIMIT, 0.0f);
         },
         X_RANGE},
        {"rounding a broken point",
         [] {
             FPoint p;
             // Writing the field directly goes round the constructor's check, so GetRounded has to
             // test the range itself before it converts to int.
             p._y = 1e8f;
             p.GetRounded();
         },
         Y_RANGE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.action), c.failure) << c.what;
}

TEST(FPointTest, InPlaceFailureKeepsTheOldValue)
{
    FPoint p(LIMIT, 1.0f);
    // The returned text is dropped on purpose: what counts is that the sum is refused before
    // anything is written to p.
    Refusal([&] { p += FPoint(LIMIT, 0.0f); });
    EXPECT_EQ(p, FPoint(LIMIT, 1.0f));
}

TEST(FPointTest, Arithmetic)
{
    FPoint a(3.0f, -4.0f);
    FPoint b(0.5f, 2.0f);
    EXPECT_EQ(a + b, FPoint(3.5f, -2.0f));
    EXPECT_EQ(a - b, FPoint(2.5f, -6.0f));
    EXPECT_EQ(-a, FPoint(-3.0f, 4.0f));
    EXPECT_EQ(a * 2.0f, FPoint(6.0f, -8.0f));
    EXPECT_EQ(0.5f * a, FPoint(1.5f, -2.0f));
    EXPECT_EQ(a.Scale(2.0f, -1.0f), FPoint(6.0f, 4.0f));
    // A 3-4-5 triangle, so the square root is exact and plain equality is allowed.
    EXPECT_EQ(a.Length(), 5.0f);
    EXPECT_EQ(a.GetDistance(0.0f, 0.0f), 5.0f);
    // From (3, -4) to (3, 1) only y differs, by 5.
    EXPECT_EQ(a.GetDistance(3.0f, 1.0f), 5.0f);
    EXPECT_TRUE(a.IsEqual(3.0f, -4.0f));
    EXPECT_FALSE(a.IsEqual(3.0f, 4.0f));
    EXPECT_EQ(a.ToVector3(), Vector3(3.0f, -4.0f, 0.0f));
    EXPECT_EQ(FPoint(std::make_pair(1.5f, -2.5f)), FPoint(1.5f, -2.5f));
    EXPECT_EQ(FPoint(7, -8), FPoint(7.0f, -8.0f));

    FPoint c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    c -= b;
    EXPECT_EQ(c, a);
}

TEST(FPointTest, DivisionMultipliesByTheReciprocal)
{
    FPoint p(1.0f, 10.0f);
    // The expected values are built with the same two roundings as the operator, one for the
    // reciprocal and one for the product, so they can be compared exactly.
    float inverse = 1 / 3.0f;
    FPoint q = p / 3.0f;
    EXPECT_EQ(q._x, 1.0f * inverse);
    EXPECT_EQ(q._y, 10.0f * inverse);
    // Here the reciprocal and a true division differ in the last bit.
    EXPECT_NE(10.0f * inverse, 10.0f / 3.0f);
}

TEST(FPointTest, Rounding)
{
    EXPECT_EQ(FPoint(2.5f, -2.5f).GetRounded(), Point(3, -3));
    EXPECT_EQ(FPoint(0.49f, -0.49f).GetRounded(), Point(0, 0));
    EXPECT_EQ(FPoint(LIMIT, -LIMIT).GetRounded(), Point(16777216, -16777216));
    // Adding 0.5 in float before truncating would give 1 and 8388610 here.
    EXPECT_EQ(FPoint(0.49999997f, 8388609.0f).GetRounded(), Point(0, 8388609));
}

TEST(FPointTest, RotateIsCounterClockwise)
{
    FPoint p = FPoint(1.0f, 0.0f).Rotate(Math::PI / 2);
    // Math::PI / 2 is not an exact quarter turn, so x comes out tiny rather than zero.
    EXPECT_NEAR(p._x, 0.0f, 1e-6f);
    EXPECT_NEAR(p._y, 1.0f, 1e-6f);
    FPoint q = FPoint(2.0f, 1.0f).Rotate(Math::PI);
    EXPECT_NEAR(q._x, -2.0f, 1e-6f);
    EXPECT_NEAR(q._y, -1.0f, 1e-6f);
}

TEST(FPointTest, Angles)
{
    EXPECT_EQ(FPoint(1.0f, 0.0f).GetAngle(), 0.0f);
    EXPECT_NEAR(FPoint(0.0f, 1.0f).GetAngle(), 1.5707964f, 1e-6f);
    EXPECT_NEAR(FPoint(-1.0f, -1.0f).GetAngle(), -2.3561945f, 1e-6f);
    // The zero vector has no direction, so it is refused, both as the point itself and, below, as
    // the target of GetAngleTo.
    EXPECT_EQ(Refusal([] { FPoint(0, 0).GetAngle(); }), "Assertion failed in FPoint.h");
    EXPECT_EQ(Refusal([] { FPoint(1, 0).GetAngleTo(FPoint(0, 0)); }), "Assertion failed in FPoint.h");

    struct Case {
        FPoint from, to;
        float angle;
    };
    // The angle is the counterclockwise turn from the first direction to the second. In the first
    // row 0 - 1.5707964 is negative, and one full turn is added to give 4.712389. Length plays no
    // part, as (5, 5) to (1, 1) shows.
    const Case cases[] = {
        {FPoint(0, 1), FPoint(1, 0), 4.712389f},   {FPoint(1, 0), FPoint(0, 1), 1.5707964f},
        {FPoint(1, 0), FPoint(1, 0), 0.0f},        {FPoint(1, 0), FPoint(-1, 0), 3.1415927f},
        {FPoint(-1, 0), FPoint(1, 0), 3.1415927f}, {FPoint(5, 5), FPoint(1, 1), 0.0f},
    };
    for (const Case& c : cases) {
        float angle = c.from.GetAngleTo(c.to);
        EXPECT_NEAR(angle, c.angle, 2e-6f) << c.from._x << "," << c.from._y << " -> " << c.to._x << "," << c.to._y;
        // The result range is half open: zero may occur, a full turn may not.
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, Math::PI * 2);
    }

    // From just below the negative x axis to just above it: nearly a full turn
    // with the true pi, but the wrap uses the smaller Math::PI.
    FPoint below(-1.0f, -1e-7f);
    FPoint above(-1.0f, 1e-7f);
    // The two directions are almost the same, but their angles lie at opposite ends of the range.
    // Only the bounds are tested, since rounding decides whether the result lands near zero or
    // near a full turn.
    float almostFull = below.GetAngleTo(above);
    EXPECT_GE(almostFull, 0.0f);
    EXPECT_LT(almostFull, Math::PI * 2);
    float almostNone = above.GetAngleTo(below);
    EXPECT_GE(almostNone, 0.0f);
    EXPECT_LT(almostNone, Math::PI * 2);
}

} // namespace CZ_TEST_FILE
