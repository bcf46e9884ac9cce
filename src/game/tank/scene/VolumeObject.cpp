#include "game/tank/scene/VolumeObject.h"

namespace {

int Truncated(float v) { return static_cast<int>(v); }

// Half-open ranges [a, a + aLength) and [b, b + bLength); 64 bits so that ranges
// near the end of the int range cannot overflow.
bool RangesOverlap(int a, int aLength, int b, int bLength)
{
    long long aEnd = static_cast<long long>(a) + aLength;
    long long bEnd = static_cast<long long>(b) + bLength;
    return a < bEnd && b < aEnd && aLength > 0 && bLength > 0;
}

} // namespace

VolumeObject::VolumeObject(const Vector3& corner, float width, float height)
    : _kind(CLIENT_KIND), _rect(Truncated(corner.x), Truncated(corner.y), Truncated(width), Truncated(height))
{
}

bool VolumeObject::Overlaps(const VolumeObject& other) const
{
    const Rect& a = _rect;
    const Rect& b = other._rect;
    return RangesOverlap(a.x, a.width, b.x, b.width) && RangesOverlap(a.y, a.height, b.y, b.height);
}
