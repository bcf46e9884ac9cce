#pragma once
#include "game/core/failure/Assert.h"

// An integer rectangle covering x <= px < x + width and y <= py < y + height.
struct Rect {
    int x;
    int y;
    int width;
    int height;

    Rect() : x(0), y(0), width(0), height(0) {}
    Rect(int x, int y, int width, int height) : x(x), y(y), width(width), height(height)
    {
        ASSERT(width >= 0);
        ASSERT(height >= 0);
    }

    Rect MovedTo(int newX, int newY) const { return Rect(newX, newY, width, height); }

    // The far edges are computed in 64 bits: a rectangle that reaches the end of
    // the int range still contains its last column and row.
    bool Contains(int px, int py) const
    {
        ASSERT(this->width >= 0);
        ASSERT(this->height >= 0);
        return x <= px && static_cast<long long>(px) < static_cast<long long>(x) + width && y <= py &&
               static_cast<long long>(py) < static_cast<long long>(y) + height;
    }

    // Same size; the positions do not matter.
    bool IsEqualToHW(const Rect& other) const { return width == other.width && height == other.height; }

    bool operator==(const Rect& a) const { return x == a.x && y == a.y && width == a.width && height == a.height; }
    bool operator!=(const Rect& a) const { return !(*this == a); }
};
