#include "game/app/ScriptMapLuaFunctionCaller.h"

#include "game/app/ScriptMap.h"

void ScriptMapLuaFunctionCaller::CallLuaFunction(const std::string& name, const std::string& text)
{
    ScriptMap::CallLuaFunction(name, text);
}
