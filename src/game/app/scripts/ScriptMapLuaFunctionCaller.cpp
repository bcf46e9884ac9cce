/*
 * Forwards a call by name, with one text argument, to ScriptMap.
 */
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"

#include "game/app/scripts/ScriptMap.h"

void ScriptMapLuaFunctionCaller::CallLuaFunction(const std::string& name, const std::string& text)
{
    ScriptMap::CallLuaFunction(name, text);
}
