#pragma once
#include <cstdint>

// An integer position in pixels; the program's 2D space has y pointing up.
// Sums, differences and products wrap around like the machine's 32-bit ints
// instead of overflowing.
struct Point {
    int x;
    int y;

    Point() : x(0), y(0) {}
    Point(int x, int y) : x(x), y(y) {}

    Point operator+(Point a) const { return Point(Wrap(Bits(x) + Bits(a.x)), Wrap(Bits(y) + Bits(a.y))); }
    Point operator-(Point a) const { return Point(Wrap(Bits(x) - Bits(a.x)), Wrap(Bits(y) - Bits(a.y))); }
    Point operator*(int k) const { return Point(Wrap(Bits(x) * Bits(k)), Wrap(Bits(y) * Bits(k))); }
    Point& operator+=(Point a) { return *this = *this + a; }
    Point& operator-=(Point a) { return *this = *this - a; }

    bool operator==(Point a) const { return x == a.x && y == a.y; }
    bool operator!=(Point a) const { return !(*this == a); }

    void Get(int& outX, int& outY) const
    {
        outX = x;
        outY = y;
    }

private:
    static std::uint32_t Bits(int value) { return static_cast<std::uint32_t>(value); }
    static int Wrap(std::uint32_t bits) { return static_cast<int>(bits); }
};
