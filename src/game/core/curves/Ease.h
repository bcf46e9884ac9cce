#pragma once
#include "game/core/failure/Assert.h"

// Maps 0..1 onto 0..1 with an acceleration over [0, a], constant speed up to
// 1 - b and a deceleration after it; continuous in value and speed.
inline float ease(float t, float a, float b)
{
    ASSERT(0.0f <= t && t <= 1.0f);
    ASSERT(0.0f <= a && a <= 1.0f);
    ASSERT(0.0f <= b && b <= 1.0f);
    ASSERT(a + b <= 1.0f);
    float v = 1 / (2 - (a + b));
    // The strict comparisons never select a phase of zero length.
    if (t < a)
        return v / a * t * t;
    if (t > 1 - b)
        return 1 - v / b * (1 - t) * (1 - t);
    return (2 * t - a) * v;
}
