#pragma once
#include "game/core/geometry/Rect.h"
#include "game/core/geometry/Vector3.h"

// The rectangle a tank client occupies, for the test whether a fish may change
// depth without passing through another client.
class VolumeObject {
public:
    static constexpr int CLIENT_KIND = 4;

    // Each value is truncated toward zero; z plays no part.
    VolumeObject(const Vector3& corner, float width, float height);

    int GetKind() const { return _kind; }
    const Rect& GetRect() const { return _rect; }

    // True when the two rectangles share an area: their ranges overlap on both
    // axes. (Testing whether a corner of one lies inside the other misses two
    // rectangles that cross like a plus sign.) Rectangles that only touch, or
    // have no area, do not overlap.
    bool Overlaps(const VolumeObject& other) const;

private:
    int _kind;
    Rect _rect;
};
