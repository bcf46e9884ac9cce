#pragma once
#include "game/hiddenobject/fish/IPenaltyFishSpeeds.h"

// The penalty fishes' speeds as the level script gives them, through its
// functions "GetPenaltyFishSpeed" and "GetPenaltyFishInScareSpeed".
class ScriptPenaltyFishSpeeds : public IPenaltyFishSpeeds {
public:
    float GetSpeed(float age) override;
    float GetInScareSpeed(float timeLeaving) override;
};
