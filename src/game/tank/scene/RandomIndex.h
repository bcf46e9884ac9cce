#pragma once
#include "game/core/geometry/Random.h"

// An index below count from the program's generator, in the form the tank's
// choices were tuned with; the margin keeps the top value below count.
inline int RandomIndex(int count)
{
    constexpr float MARGIN = 0.001f;
    return static_cast<int>(Random::Share() * (static_cast<float>(count) - MARGIN));
}
