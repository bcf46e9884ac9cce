#pragma once
#include "game/core/geometry/Rect.h"
#include "game/media/SizedTexture.h"

// A square picture, opaque but for a transparent square hole; no device
// behind it. Enough for hit tests.
class HoleTexture : public SizedTexture {
public:
    HoleTexture(int side, Rect hole) : SizedTexture(side, side), _side(side), _hole(hole) {}

    bool IsOpaquePixel(int x, int y) override { return IsInside(x, y) && !_hole.Contains(x, y); }
    bool IsTransparentPixel(int x, int y) override { return IsInside(x, y) && _hole.Contains(x, y); }

private:
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < _side && y < _side; }

    int _side;
    Rect _hole;
};
