#pragma once
#include "game/core/geometry/FPoint.h"

namespace VectorAngle {

// The direction of a vector in radians, in [0, 2 pi). A tiny negative angle
// plus a whole turn rounds up to 2 pi in floats: that is the direction 0.
float AngleOf(const FPoint& v);

} // namespace VectorAngle
