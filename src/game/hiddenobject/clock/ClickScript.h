#pragma once

// The level script's bookkeeping of clicks and their money, as the level's
// statistics and the search field call it: told of every level start, hit and
// miss (with the game time), asked how long to wait until the next hint flash,
// what the next find is worth and what bonus the last click earned. The
// program's own answers come from the level script's functions; tests put
// doubles in their place.
class ClickScript {
public:
    virtual ~ClickScript() = default;
    // "Clicks_Init"
    virtual void Init() = 0;
    // "Clicks_AddHit"(game time)
    virtual void AddHit(float gameTime) = 0;
    // "Clicks_AddMiss"(game time)
    virtual void AddMiss(float gameTime) = 0;
    // "Clicks_GetTimeToHintFlash"(0 at a start or expiry, the time still left on a hit)
    virtual float GetTimeToHintFlash(float timeLeft) = 0;
    // "GetNextPrice"(groups found so far): whole money, or as a number in gold rush
    virtual int GetNextPrice(int foundGroups) = 0;
    virtual float GetNextGoldPrice(int foundGroups) = 0;
    // "Clicks_GetLastClickSpeedBonus"()
    virtual int GetLastClickSpeedBonus() = 0;
    // "IsExpensive"() = 1
    virtual bool IsExpensive() = 0;
    // "RoundLevelMoney"()
    virtual void RoundLevelMoney() = 0;
    // "FinishGameMusic"() and "StartGameMusic"(), around a level the
    // developer keys jump to.
    virtual void FinishGameMusic() = 0;
    virtual void StartGameMusic() = 0;
};

// The script in force: the level script's functions through the program's Lua
// state, unless another is installed.
ClickScript& GetLevelClickScript();
// Installs a script (not owned; it must outlive its use); nullptr puts the
// level script back.
void SetLevelClickScript(ClickScript* script);
