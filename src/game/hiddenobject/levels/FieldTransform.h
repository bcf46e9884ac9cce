#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"

// Where a picture of a level lies on the field. A picture is drawn with its
// texture's lower left corner at minus its half size, turned by its angle and
// then stretched by its two zooms along the field's axes, about its position:
// field = position + zoom * (turn * (texel - half size)). Texel (i, j) covers
// the texture square [i, i + 1) x [j, j + 1), as field pixel (x, y) covers the
// field square from (x, y). Everything that asks which texel lies under a field
// pixel (visibility, clicks) or where a texel lands (centres) goes through
// this one class, so that the questions and the drawing agree, also for
// unequal zooms with an angle.
class FieldTransform {
public:
    // The half sizes are integer halves of the texture's width and height.
    FieldTransform(const FPoint& position, float angleDegrees, float xZoom, float yZoom, int width, int height);

    // A point of the texture (texel units) to the field, and back; a zoom of 0
    // has no way back (failed check).
    FPoint ToField(const FPoint& texturePoint) const;
    FPoint ToTexture(const FPoint& field) const;
    // The texel under the middle of a field pixel. It may lie outside the
    // texture, which then answers neither opaque nor transparent.
    Point TexelAtPixel(int x, int y) const;
    // The field point at the middle of a texel.
    FPoint TexelMiddle(const Point& texel) const;

private:
    FPoint _position;
    // The turn's cosine and sine, taken once: the visibility asks per field pixel.
    float _cos;
    float _sin;
    float _xZoom;
    float _yZoom;
    FPoint _half;
};
