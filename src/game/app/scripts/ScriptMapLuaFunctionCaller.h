#pragma once
#include "game/app/scripts/ILuaFunctionCaller.h"

// Hands "lua:" messages to the program's Lua state; a missing function or a
// Lua error is reported as ScriptMap reports it.
class ScriptMapLuaFunctionCaller : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& name, const std::string& text) override;
};
