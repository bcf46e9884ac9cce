#pragma once
#include "game/tank/fish/FishPoint.h"

#include <vector>

// One destination of a path that a group of fish swims together: the place,
// the time from the start of the path at which a member is to be there, the
// heading wanted on arrival (degrees) and whether to stop there.
struct GroupPathPoint {
    FishPoint point;
    float arrivalTime = 0;
    float arrivalAngle = 0;
    bool stop = false;
};

using GroupPath = std::vector<GroupPathPoint>;
