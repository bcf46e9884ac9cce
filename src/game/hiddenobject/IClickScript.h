#pragma once

// The level script's bookkeeping of clicks, as the level's statistics call it:
// told of every level start, hit and miss (with the game time), and asked how
// long to wait until the next hint flash. The program's own answers come from
// the level script's functions; tests put doubles in their place.
class IClickScript {
public:
    virtual ~IClickScript() = default;
    // "Clicks_Init"
    virtual void Init() = 0;
    // "Clicks_AddHit"(game time)
    virtual void AddHit(float gameTime) = 0;
    // "Clicks_AddMiss"(game time)
    virtual void AddMiss(float gameTime) = 0;
    // "Clicks_GetTimeToHintFlash"(0 at a start or expiry, the time still left on a hit)
    virtual float GetTimeToHintFlash(float timeLeft) = 0;
};

// The level script's functions through the program's Lua state.
IClickScript& GetLevelClickScript();
