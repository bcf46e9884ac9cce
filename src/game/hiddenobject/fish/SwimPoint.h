#pragma once
#include "game/core/geometry/FPoint.h"

#include <string>

// A point a level's fish swims to; the owner names the points it queues so
// that it can tell them apart when one is reached. Random points have no name.
struct SwimPoint {
    FPoint position;
    std::string name;
};
