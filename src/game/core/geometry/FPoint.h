/*
 * Does 2D float vector arithmetic by value and converts the results to Point or Vector3. += and -=
 * go through the binary operators, so they get the same range check. _x and _y are public and can
 * be written without a check, so GetRounded checks them again before it converts to int.
 */
#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Vector3.h"

#include <cmath>
#include <utility>

// A float point whose coordinates stay within +-INT_FLOAT_RANGE. Every result is
// built through the checked constructor, so an operation that leaves the range
// fails where it happens.
struct FPoint {
    float _x;
    float _y;

    FPoint() : _x(0), _y(0) {}
    FPoint(float x, float y) : _x(x), _y(y) { CheckRange(); }
    FPoint(int x, int y) : FPoint(static_cast<float>(x), static_cast<float>(y)) {}
    explicit FPoint(const std::pair<float, float>& pair) : FPoint(pair.first, pair.second) {}

    Point GetRounded() const
    {
        CheckRange();
        // Halves go away from zero: (2.5, -2.5) becomes (3, -3).
        return Point(Math::round(_x), Math::round(_y));
    }

    FPoint operator-(const FPoint& a) const { return FPoint(_x - a._x, _y - a._y); }
    FPoint operator+(const FPoint& a) const { return FPoint(_x + a._x, _y + a._y); }
    FPoint operator-() const { return FPoint(-_x, -_y); }
    FPoint operator*(float s) const { return FPoint(_x * s, _y * s); }
    FPoint operator/(float scale) const
    {
        ASSERT(scale != 0);
        // One division and two multiplications; the last bit can differ from dividing each
        // coordinate directly.
        float inverse = 1 / scale;
        return FPoint(_x * inverse, _y * inverse);
    }
    FPoint& operator+=(const FPoint& a) { return *this = *this + a; }
    FPoint& operator-=(const FPoint& a) { return *this = *this - a; }

    // Exact comparison without a tolerance: points computed in different ways may differ by
    // rounding.
    bool operator==(const FPoint& a) const { return _x == a._x && _y == a._y; }
    bool operator!=(const FPoint& a) const { return !(*this == a); }

    FPoint Scale(float sx, float sy) const { return FPoint(_x * sx, _y * sy); }

    // Counter-clockwise by a radians.
    FPoint Rotate(float a) const
    {
        // A quarter turn has c near 0 and s near 1, so (1, 0) goes to about (0, 1).
        float c = std::cos(a);
        float s = std::sin(a);
        return FPoint(_x * c - _y * s, _x * s + _y * c);
    }

    float Length() const { return std::sqrt(_x * _x + _y * _y); }

    float GetDistance(float px, float py) const
    {
        float dx = _x - px;
        float dy = _y - py;
        return std::sqrt(dx * dx + dy * dy);
    }

    // The null vector has no angle.
    float GetAngle() const
    {
        ASSERT(_x != 0.0f || _y != 0.0f);
        return std::atan2(_y, _x);
    }

    // From this point's direction to the other's, in [0, Math::PI * 2).
    float GetAngleTo(const FPoint& other) const
    {
        // Neither point may be null, since both angles are needed. From 3 to -3 radians the
        // difference is -6, which wraps to about 0.283.
        float ans = Math::WrapStepwise(other.GetAngle() - GetAngle(), Math::PI * 2);
        // A tiny negative difference plus the period can round to the period itself; WrapStepwise
        // then subtracts it again and gives 0, so the upper bound stays strict.
        ASSERT(0 <= ans && ans < Math::PI * 2);
        return ans;
    }

    bool IsEqual(float px, float py) const { return _x == px && _y == py; }

    Vector3 ToVector3() const { return Vector3(_x, _y, 0); }

private:
    void CheckRange() const
    {
        // Both bounds are allowed; not-a-number fails, because its comparisons are false.
        ASSERT(-INT_FLOAT_RANGE <= _x && _x <= INT_FLOAT_RANGE);
        ASSERT(-INT_FLOAT_RANGE <= _y && _y <= INT_FLOAT_RANGE);
    }
};

inline FPoint operator*(float s, const FPoint& p) { return p * s; }
