#pragma once
#include <string>

// What the message server needs of the Lua state: calling a global Lua
// function with one text argument. The script layer registers its state here
// (MessageServer::SetLuaFunctionCaller) once the state is open, so messages can
// be routed to Lua without the server depending on the interpreter.
class ILuaFunctionCaller {
public:
    virtual ~ILuaFunctionCaller() = default;
    virtual void CallLuaFunction(const std::string& functionName, const std::string& argument) = 0;
};
