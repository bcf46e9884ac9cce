/*
 * Passes the click bookkeeping on to Lua functions called by name; only the hint flash query
 * brings a number back.
 */
#include "game/hiddenobject/IClickScript.h"

#include "game/app/ScriptMap.h"

namespace {

class LuaClickScript : public IClickScript {
public:
    void Init() override { ScriptMap::CallLuaFunction("Clicks_Init"); }
    void AddHit(float gameTime) override { ScriptMap::CallLuaFunction("Clicks_AddHit", gameTime); }
    void AddMiss(float gameTime) override { ScriptMap::CallLuaFunction("Clicks_AddMiss", gameTime); }
    float GetTimeToHintFlash(float timeLeft) override
    {
        return ScriptMap::CallLuaFunction<float>("Clicks_GetTimeToHintFlash", timeLeft);
    }
};

} // namespace

IClickScript& GetLevelClickScript()
{
    // Built on the first call and shared by later ones; callers get a reference and must not
    // delete it.
    static LuaClickScript script;
    return script;
}
