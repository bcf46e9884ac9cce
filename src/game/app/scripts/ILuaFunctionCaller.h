#pragma once
#include <string>

// What the message server calls for a receiver "lua:" + name: the global Lua
// function of that name, with the message text as its one argument. The
// server knows only this interface, so messages need no Lua.
class ILuaFunctionCaller {
public:
    virtual ~ILuaFunctionCaller() = default;
    virtual void CallLuaFunction(const std::string& name, const std::string& text) = 0;
};
