/*
 * Forwards each speed query to a Lua function of the level script and returns its result
 * unchanged.
 */
#include "game/hiddenobject/fish/ScriptPenaltyFishSpeeds.h"

#include "game/app/scripts/ScriptMap.h"

float ScriptPenaltyFishSpeeds::GetSpeed(float age)
{
    return ScriptMap::CallLuaFunction<float>("GetPenaltyFishSpeed", age);
}

float ScriptPenaltyFishSpeeds::GetInScareSpeed(float timeLeaving)
{
    return ScriptMap::CallLuaFunction<float>("GetPenaltyFishInScareSpeed", timeLeaving);
}
