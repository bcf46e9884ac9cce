/*
 * Answers a level's click and money questions by calling named functions of the Lua script, one
 * call per method, with no state kept on this side. Callers reach it through GetLevelClickScript,
 * which hands out an installed replacement while there is one and the shared Lua-backed object
 * otherwise.
 */
#include "game/hiddenobject/clock/ClickScript.h"

#include "game/app/scripts/ScriptMap.h"

namespace {

class LuaClickScript : public ClickScript {
public:
    void Init() override { ScriptMap::CallLuaFunction("Clicks_Init"); }
    void AddHit(float gameTime) override { ScriptMap::CallLuaFunction("Clicks_AddHit", gameTime); }
    void AddMiss(float gameTime) override { ScriptMap::CallLuaFunction("Clicks_AddMiss", gameTime); }
    float GetTimeToHintFlash(float timeLeft) override
    {
        return ScriptMap::CallLuaFunction<float>("Clicks_GetTimeToHintFlash", timeLeft);
    }
    int GetNextPrice(int foundGroups) override { return ScriptMap::CallLuaFunction<int>("GetNextPrice", foundGroups); }
    // Calls the same script function as GetNextPrice but reads the result as a float, so a
    // fraction in the price is not lost to an int.
    float GetNextGoldPrice(int foundGroups) override
    {
        return ScriptMap::CallLuaFunction<float>("GetNextPrice", foundGroups);
    }
    int GetLastClickSpeedBonus() override { return ScriptMap::CallLuaFunction<int>("Clicks_GetLastClickSpeedBonus"); }
    bool IsExpensive() override { return ScriptMap::CallLuaFunction<int>("IsExpensive") == 1; }
    void RoundLevelMoney() override { ScriptMap::CallLuaFunction("RoundLevelMoney"); }
    void FinishGameMusic() override { ScriptMap::CallLuaFunction("FinishGameMusic"); }
    void StartGameMusic() override { ScriptMap::CallLuaFunction("StartGameMusic"); }
};

LuaClickScript luaScript;
ClickScript* installed = nullptr;

} // namespace

ClickScript& GetLevelClickScript() { return installed != nullptr ? *installed : luaScript; }

void SetLevelClickScript(ClickScript* script) { installed = script; }
