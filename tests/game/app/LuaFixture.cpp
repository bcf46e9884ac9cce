#include "LuaFixture.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

void LuaTest::SetUp()
{
    StoreTest::SetUp();
    static bool opened = false;
    if (!opened) {
        ScriptMap::OpenLuaState();
        ScriptMap::RegisterLuaBindings();
        opened = true;
    }
    LoadEmptyStore();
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
const void* LuaGlobalSplineAddress(const std::string& name) { return GlobalObject<SplinePath<float>*>(name); }
