/*
 * Does 3D vector arithmetic by value, without range checks, and measures the turn from one
 * direction to another. AngleBetween normalizes both directions, gets the size of the turn from
 * their dot product and its side from the z part of their cross product.
 */
#pragma once
#include "game/core/geometry/Angles.h"

#include <cmath>

// A direction or a position in 3D.
struct Vector3 {
    float x;
    float y;
    float z;

    Vector3() : x(0), y(0), z(0) {}
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    Vector3 operator+(const Vector3& a) const { return Vector3(x + a.x, y + a.y, z + a.z); }
    Vector3 operator-(const Vector3& a) const { return Vector3(x - a.x, y - a.y, z - a.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(float s) const { return Vector3(x * s, y * s, z * s); }
    Vector3 operator/(float s) const
    {
        // s must not be zero; unlike FPoint, there is no check here.
        float inverse = 1 / s;
        return Vector3(x * inverse, y * inverse, z * inverse);
    }
    bool operator==(const Vector3& a) const { return x == a.x && y == a.y && z == a.z; }
    bool operator!=(const Vector3& a) const { return !(*this == a); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        // The order of the arguments matters: x cross y is +z, y cross x is -z.
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static Vector3 Normalize(const Vector3& v)
    {
        // v must not be the null vector, which has no direction to keep.
        float inverse = 1 / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return Vector3(v.x * inverse, v.y * inverse, v.z * inverse);
    }
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

// The angle in [0, 2 pi] turning direction a into direction b, counter-clockwise
// as seen from +z.
inline float AngleBetween(const Vector3& a, const Vector3& b)
{
    Vector3 na = Vector3::Normalize(a);
    Vector3 nb = Vector3::Normalize(b);
    // Rounding can push the dot product of two unit vectors just past +-1,
    // where acos has no value.
    float cosine = Vector3::Dot(na, nb);
    if (cosine > 1)
        cosine = 1;
    else if (cosine < -1)
        cosine = -1;
    float angle = std::acos(cosine);
    // acos gives only 0 to pi. A negative z part means b lies clockwise of a, so the turn goes the
    // long way round: from (1, 0, 0) to (0, -1, 0) acos gives pi / 2 and the result is FULL_TURN -
    // pi / 2.
    if (na.x * nb.y - na.y * nb.x < 0)
        angle = Math::FULL_TURN - angle;
    if (angle < 0)
        angle = 0;
    else if (angle >= Math::FULL_TURN)
        angle = Math::FULL_TURN;
    return angle;
}
