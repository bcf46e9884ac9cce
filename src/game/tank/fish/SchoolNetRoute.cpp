/*
 * Turns a sale's phase into the net's current leg and the catch so far.
 */
#include "game/tank/fish/SchoolNetRoute.h"

#include <algorithm>
#include <cmath>

SchoolNetRoute::Leg SchoolNetRoute::At(float phase, int followers)
{
    const int fish = std::max(followers, 0) + 1;
    // With 2 followers the share is 0.25, so phase 0.3 gives leg 1 at progress 0.2.
    const float share = GATHER_END / static_cast<float>(fish);
    const float p = std::clamp(phase, 0.0f, 1.0f);
    const int leg = static_cast<int>(std::floor(p / share));
    if (leg >= fish)
        return Leg{fish - 1, 1.0f, fish};
    float progress = std::clamp((p - static_cast<float>(leg) * share) / share, 0.0f, 1.0f);
    return Leg{leg, progress, leg};
}
