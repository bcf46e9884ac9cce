#pragma once
#include "game/core/geometry/Vector3.h"

#include <vector>

// What a swimming fish reads of the tank it lives in. The tank scene answers
// these from its XML and its clients; the fish code sees only this face of it,
// so the path maths stays testable without a scene. Values are in tank pixels,
// y growing upward.
class FishTank {
public:
    virtual ~FishTank() noexcept(false) {}

    // The horizontal swim range (narrower while the tank holds few fish).
    virtual float GetMinX() const = 0;
    virtual float GetMaxX() const = 0;
    // The smallest depth fraction a fish may choose.
    virtual float GetMinZ() const = 0;
    // Lower and upper edge of the swimming area.
    virtual float GetMinY() const = 0;
    virtual float GetMaxY() const = 0;
    // Outside this range a fish is out of view and may change depth freely.
    virtual float GetInvisibleMinX() const = 0;
    virtual float GetInvisibleMaxX() const = 0;
    // Places worth a visit (one per water plant): x, y and a depth fraction as z.
    virtual std::vector<Vector3> GetInterestPoints() const = 0;
    // The player is in the tutorial: fish keep to a strip in front.
    virtual bool IsTutorial() const = 0;
};
