#pragma once
#include "game/core/geometry/Math.h"

// The turns and unit conversions of every angle, all from the program's one pi.
namespace Math {

// A whole turn for wrapping angles.
constexpr float TWO_PI = PI * 2;
// The float nearest to 2 pi, one unit above TWO_PI: the bound of an angle
// measured between two directions.
constexpr float FULL_TURN = 6.2831855f;
constexpr float DEGREES_TO_RADIANS = PI / 180;
constexpr float RADIANS_TO_DEGREES = 180 / PI;

} // namespace Math
