#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"

#include <cmath>

// The largest magnitude at which every integer is exact as a float; point
// coordinates must stay within it.
constexpr int INT_FLOAT_RANGE = 16777216;

namespace Math {

// One unit below the float nearest to pi. Every angle wrap of the program uses
// this value, so wrapped angles agree wherever they are computed.
constexpr float PI = 3.1415925f;

// Half away from zero. The half is added in double precision: in float,
// 0.49999997 + 0.5 rounds up to 1, and odd values above 2^23 would round to even.
inline int round(float x) { return x >= 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

inline int Abs(int value)
{
    ASSERT(value != Int::MIN_VALUE);
    if (value == Int::MIN_VALUE)
        return Int::MAX_VALUE;
    return value < 0 ? -value : value;
}

inline float Clamp(float lo, float hi, float v)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// On a tie the first argument is returned.
inline int Min(int a, int b) { return b < a ? b : a; }
inline int Max(int a, int b) { return b > a ? b : a; }
inline float Min(float a, float b) { return b < a ? b : a; }
inline float Max(float a, float b) { return b > a ? b : a; }

// Subtracts whole periods while value is at or above period; a value below zero
// is left as it is. The steps give exactly what the loop of single subtractions
// gives; a value so far out that the steps would take too long or could not
// change it any more (an infinity, say) is first reduced with fmod, so the loop
// always ends. A period that is not positive leaves the value unchanged.
inline float ReduceStepwise(float value, float period)
{
    if (!(period > 0))
        return value;
    if (value >= period * 65536.0f)
        value = std::fmod(value, period);
    while (value >= period)
        value -= period;
    return value;
}

// Adds whole periods while value is below zero, then subtracts them while it is at
// or above period: the result lies in [0, period), by the same rules as above.
inline float WrapStepwise(float value, float period)
{
    if (!(period > 0))
        return value;
    if (!(std::fabs(value) < period * 65536.0f))
        value = std::fmod(value, period);
    while (value < 0)
        value += period;
    return ReduceStepwise(value, period);
}

} // namespace Math

namespace math {

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Unsigned form: works from the smaller operand upward, so nothing goes below zero
// and the result still moves toward b as t grows.
inline unsigned lerp(unsigned a, unsigned b, float t)
{
    if (a > b) {
        unsigned swapped = a;
        a = b;
        b = swapped;
        t = 1 - t;
    }
    return a + static_cast<unsigned>(t * (b - a));
}

} // namespace math

// -1 below zero, 1 above, 0 for zero.
inline int Sign(int value)
{
    if (value < 0)
        return -1;
    if (value > 0)
        return 1;
    return 0;
}

// Not-a-number is neither below, above nor equal to zero and fails the check.
inline float Sign(float value)
{
    if (value < 0)
        return -1;
    if (value > 0)
        return 1;
    ASSERT(value == 0);
    return 0;
}

// Degrees into [0, 360).
inline float NormalizeDegrees(float a) { return Math::WrapStepwise(a, 360.0f); }
