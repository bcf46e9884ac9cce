#pragma once

// How fast the level script wants its penalty fish: a time scale by the
// fish's age while it swims about, and by the time since it began to leave
// while it flees.
class PenaltyFishSpeedSource {
public:
    virtual ~PenaltyFishSpeedSource() = default;
    virtual float GetSpeed(float age) = 0;
    virtual float GetInScareSpeed(float timeLeaving) = 0;
};
