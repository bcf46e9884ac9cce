/*
 * Maps points between a texture's texels and the field, both ways, from one stored set of
 * position, turn, zooms and half size. TexelAtPixel rests on ToTexture and TexelMiddle on ToField,
 * so a change to one of these two mappings needs the matching change in the other.
 */
#include "game/hiddenobject/levels/FieldTransform.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"

#include <cmath>

namespace {

// From a corner of a pixel or texel to its middle.
constexpr float HALF_CELL = 0.5f;

} // namespace

FieldTransform::FieldTransform(const FPoint& position, float angleDegrees, float xZoom, float yZoom, int width,
                               int height)
    : _position(position), _cos(std::cos(angleDegrees * Math::DEGREES_TO_RADIANS)),
      _sin(std::sin(angleDegrees * Math::DEGREES_TO_RADIANS)), _xZoom(xZoom), _yZoom(yZoom),
      _half(width / 2, height / 2)
{
}

FPoint FieldTransform::ToField(const FPoint& texturePoint) const
{
    FPoint t = texturePoint - _half;
    return FPoint((t._x * _cos - t._y * _sin) * _xZoom, (t._x * _sin + t._y * _cos) * _yZoom) + _position;
}

FPoint FieldTransform::ToTexture(const FPoint& field) const
{
    ASSERT_TEXT(_xZoom != 0 && _yZoom != 0, "xZoom != 0 && yZoom != 0");
    // Where the failed check returns, the half size is answered instead of dividing by zero.
    if (_xZoom == 0 || _yZoom == 0)
        return _half;
    FPoint q = field - _position;
    // The zoom is undone before the turn, as ToField applies it last; with unequal zooms the other
    // order gives another point.
    float x = q._x / _xZoom;
    float y = q._y / _yZoom;
    // Turned back: the inverse turn is the transposed one.
    return FPoint(x * _cos + y * _sin, -x * _sin + y * _cos) + _half;
}

Point FieldTransform::TexelAtPixel(int x, int y) const
{
    FPoint t = ToTexture(FPoint(float(x) + HALF_CELL, float(y) + HALF_CELL));
    // Rounding down, not towards zero: -0.3 gives -1, outside the texture, where a plain cast
    // would give texel 0.
    return Point(int(std::floor(t._x)), int(std::floor(t._y)));
}

FPoint FieldTransform::TexelMiddle(const Point& texel) const
{
    return ToField(FPoint(float(texel.x) + HALF_CELL, float(texel.y) + HALF_CELL));
}
