#pragma once
#include "game/app/messages/Message.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/storage/StoreTestSupport.h"

#include <string>

// The program's Lua state with every binding, opened afresh for each test,
// and a loaded empty store in a
// fresh data folder, where log.htm goes too. For the tests the scripts also
// have SendToLua (function, text), which calls back into Lua through the
// engine as a message to a "lua:" receiver does.
class LuaTest : public StoreTest {
protected:
    void SetUp() override;

    std::string LogText() const { return TempDir::Read(dir.File("log.htm")); }
};

// Runs a script whose every call must pass: a failed check inside it becomes a
// test failure with its text instead of ending the test program.
void RunScriptExpectingNoFailure(const std::string& script);
// The value of a Lua expression, read through a function call.
float LuaNumber(const std::string& expression);
// Whether a Lua expression is true.
bool LuaTrue(const std::string& expression);
// How many values lie on the Lua stack; every operation leaves it as it found it.
int LuaStackTop();

// Copies of the C++ objects that Lua globals hold (luabind's conversion).
Point LuaGlobalPoint(const std::string& name);
Color LuaGlobalColor(const std::string& name);
SplinePath<float> LuaGlobalSpline(const std::string& name);
Message LuaGlobalMessage(const std::string& name);
// Where the C++ object of a Lua global "Spline" lies.
const void* LuaGlobalSplineAddress(const std::string& name);
