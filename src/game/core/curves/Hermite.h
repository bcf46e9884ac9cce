#pragma once
#include "game/core/geometry/FPoint.h"

// Cubic Hermite blend of the values p0, p1 with the gradients m0, m1 at t in 0..1.
inline float HermiteInterpolate(float p0, float p1, float m0, float m1, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (3 * t2 - 2 * t3) * p1 + (t3 - t2) * m1;
}

// The derivative of HermiteInterpolate with respect to t.
inline float HermiteDerivative(float p0, float p1, float m0, float m1, float t)
{
    float t2 = t * t;
    return 6 * (t2 - t) * p0 + (3 * t2 - 4 * t + 1) * m0 + 6 * (t - t2) * p1 + (3 * t2 - 2 * t) * m1;
}

inline FPoint HermiteInterpolate(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
{
    return FPoint(HermiteInterpolate(p0._x, p1._x, m0._x, m1._x, t), HermiteInterpolate(p0._y, p1._y, m0._y, m1._y, t));
}

inline FPoint HermiteDerivative(const FPoint& p0, const FPoint& p1, const FPoint& m0, const FPoint& m1, float t)
{
    return FPoint(HermiteDerivative(p0._x, p1._x, m0._x, m1._x, t), HermiteDerivative(p0._y, p1._y, m0._y, m1._y, t));
}
