#pragma once
// The feeder's and the medic's pictures, back and front.
#include "Canvas.h"

namespace TankArt {

// The feeder's frame: its rope hangs from the middle of the top edge, its
// chains from the top corners; the data's hanging point is its centre.
constexpr int FEEDER_WIDTH = 64;
constexpr int FEEDER_HEIGHT = 56;
// The medic's frame: a dose enters at the top left and leaves by the right
// edge near the top, along the path the data gives.
constexpr int MEDIC_WIDTH = 72;
constexpr int MEDIC_HEIGHT = 72;

Canvas FeederPicture(bool front);
Canvas MedicPicture(bool front);

} // namespace TankArt
