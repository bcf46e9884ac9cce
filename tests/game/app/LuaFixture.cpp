#include "LuaFixture.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace {

// What a bound function that sends a message to a "lua:" receiver does.
void SendToLua(const std::string& function, const std::string& text)
{
    ScriptMapLuaFunctionCaller caller;
    caller.CallLuaFunction(function, text);
}

} // namespace

void LuaTest::SetUp()
{
    StoreTest::SetUp();
    // A fresh state for every test: a program run by an earlier test of the
    // same process closes the state it used, and globals of one test's
    // scripts must not reach the next.
    ScriptMap::OpenLuaState();
    ScriptMap::RegisterLuaBindings();
    luabind::module(ScriptMap::GetLuaState())[luabind::def("SendToLua", &SendToLua)];
    LoadEmptyStore();
}

void RunScriptExpectingNoFailure(const std::string& script)
{
    AssertionThrowScope scope;
    try {
        ScriptMap::RunString(script);
    } catch (const AssertionFailedException& failure) {
        ADD_FAILURE() << failure.GetText();
    }
}

float LuaNumber(const std::string& expression)
{
    ScriptMap::RunString("function TestValue() return " + expression + " end");
    return ScriptMap::CallLuaFunction<float>("TestValue");
}

bool LuaTrue(const std::string& expression)
{
    ScriptMap::RunString("function TestValue() if " + expression + " then return 1 end return 0 end");
    return ScriptMap::CallLuaFunction<int>("TestValue") == 1;
}

int LuaStackTop() { return lua_gettop(ScriptMap::GetLuaState()); }

namespace {

template <class T>
T GlobalObject(const std::string& name)
{
    return luabind::object_cast<T>(luabind::globals(ScriptMap::GetLuaState())[name]);
}

} // namespace

Point LuaGlobalPoint(const std::string& name) { return GlobalObject<Point>(name); }
Color LuaGlobalColor(const std::string& name) { return GlobalObject<Color>(name); }
SplinePath<float> LuaGlobalSpline(const std::string& name) { return GlobalObject<SplinePath<float>>(name); }
Message LuaGlobalMessage(const std::string& name) { return GlobalObject<Message>(name); }
const void* LuaGlobalSplineAddress(const std::string& name) { return GlobalObject<SplinePath<float>*>(name); }
