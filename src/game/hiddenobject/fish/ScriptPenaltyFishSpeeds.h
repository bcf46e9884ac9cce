#pragma once
#include "game/hiddenobject/fish/PenaltyFishSpeedSource.h"

// The penalty fishes' speeds as the level script gives them, through its
// functions "GetPenaltyFishSpeed" and "GetPenaltyFishInScareSpeed".
class ScriptPenaltyFishSpeeds : public PenaltyFishSpeedSource {
public:
    float GetSpeed(float age) override;
    float GetInScareSpeed(float timeLeaving) override;
};
