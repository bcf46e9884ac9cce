/*
 * Holds a pair of floats and subtracts such pairs under a range check.
 */
#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"

// The movie player's point: the same range rule as FPoint, with public x and y.
struct FloatPoint {
    float x;
    float y;

    FloatPoint() : x(0), y(0) {}
    FloatPoint(float x, float y) : x(x), y(y) { CheckRange(); }

    FloatPoint operator-(const FloatPoint& a) const
    {
        // x and y are public and may have changed since construction, so both operands are checked
        // again.
        CheckRange();
        ASSERT(-INT_FLOAT_RANGE <= a.x && a.x <= INT_FLOAT_RANGE);
        ASSERT(-INT_FLOAT_RANGE <= a.y && a.y <= INT_FLOAT_RANGE);
        // Two valid operands can still differ by too much: 10000000 - (-10000000) is 20000000 and
        // fails here.
        ASSERT(-INT_FLOAT_RANGE <= x - a.x && x - a.x <= INT_FLOAT_RANGE);
        ASSERT(-INT_FLOAT_RANGE <= y - a.y && y - a.y <= INT_FLOAT_RANGE);
        return FloatPoint(x - a.x, y - a.y);
    }

private:
    void CheckRange() const
    {
        ASSERT(-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE);
        ASSERT(-INT_FLOAT_RANGE <= y && y <= INT_FLOAT_RANGE);
    }
};
