/*
 * Checks a plain float pair that supports subtraction and refuses coordinates beyond 2^24 in size.
 * Failing actions sit in a table and run one by one through Refusal, which returns the failure as
 * text.
 */
#include "game/core/geometry/FloatPoint.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>

namespace CZ_TEST_FILE {

TEST(FloatPointTest, DifferenceChecksOperandsThenResult)
{
    FloatPoint d = FloatPoint(5.0f, -1.0f) - FloatPoint(2.0f, 3.0f);
    EXPECT_EQ(d.x, 3.0f);
    EXPECT_EQ(d.y, -4.0f);

    struct Case {
        const char* what;
        std::function<void()> action;
        const char* failure;
    };
    // The operand rows write a field directly, because the constructor would already refuse such a
    // value. In the difference rows both operands are valid and only the result is too large:
    // 16777216 - (-2) = 16777218, and -16777216 - 16777216 = -33554432.
    const Case cases[] = {
        {"x", [] { FloatPoint(16777218.0f, 0.0f); }, "Assertion failed in FloatPoint.h"},
        {"y", [] { FloatPoint(0.0f, -16777218.0f); }, "Assertion failed in FloatPoint.h"},
        {"left operand",
         [] {
             FloatPoint p;
             p.x = 1e9f;
             p - FloatPoint(0.0f, 0.0f);
         },
         "Assertion failed in FloatPoint.h"},
        {"right operand",
         [] {
             FloatPoint p;
             p.y = -1e9f;
             FloatPoint(0.0f, 0.0f) - p;
         },
         "Assertion failed in FloatPoint.h"},
        {"x difference", [] { FloatPoint(16777216.0f, 0.0f) - FloatPoint(-2.0f, 0.0f); },
         "Assertion failed in FloatPoint.h"},
        {"y difference", [] { FloatPoint(0.0f, -16777216.0f) - FloatPoint(0.0f, 16777216.0f); },
         "Assertion failed in FloatPoint.h"},
        {"at the limit", [] { FloatPoint(16777216.0f, -16777216.0f) - FloatPoint(0.0f, 0.0f); }, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.action), c.failure) << c.what;
}

} // namespace CZ_TEST_FILE
