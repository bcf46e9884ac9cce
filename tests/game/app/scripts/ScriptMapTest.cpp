#include "game/app/LuaFixture.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "platform/win32/window/StopRequest.h"
#include "support/Failures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace CZ_TEST_FILE {

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class ScriptMapTest : public LuaTest {
protected:
    // A script file under the data folder, in a folder of its own.
    std::string WriteScript(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(dir.File("Scripts"));
        std::string file = dir.File("Scripts/" + name);
        TempDir::Write(file, text);
        return file;
    }
};

} // namespace

TEST_F(ScriptMapTest, ScriptsFromFilesAndStringsShareTheirGlobals)
{
    // Backslashes and another case than on disk, as the data names its files.
    WriteScript("start.lua", "greeting = 'hello'\n"
                             "function Greet(name) return greeting .. ', ' .. name end\n");
    ScriptMap::RunFile(dir.Path() + "\\SCRIPTS\\Start.lua");
    ScriptMap::RunString("PermanentStorage.SetGlobalString('said', Greet('fish'))");
    EXPECT_EQ(PermanentStorage::GetGlobalString("said"), "hello, fish");
    EXPECT_EQ(LuaStackTop(), 0);
}

TEST_F(ScriptMapTest, FunctionsAreCalledInEveryArgumentAndResultForm)
{
    ScriptMap::RunString("calls = ''\n"
                         "function Note(x) calls = calls .. '[' .. tostring(x) .. ']' return 2.5 end\n"
                         "function Half(x) return (x or 7) / 2 end\n"
                         "function Length(s) return #s end\n"
                         "function Seven() return 7.9 end\n"
                         "function Negated(n) return -n - 0.75 end\n");
    ScriptMap::CallLuaFunction("Note");
    ScriptMap::CallLuaFunction("Note", 0.5f);
    ScriptMap::CallLuaFunction("Note", std::string("XML loaded"));
    EXPECT_TRUE(LuaTrue("calls == '[nil][0.5][XML loaded]'"));

    EXPECT_EQ(ScriptMap::CallLuaFunction<float>("Half"), 3.5f);
    EXPECT_EQ(ScriptMap::CallLuaFunction<float>("Half", 3.0f), 1.5f);
    EXPECT_EQ(ScriptMap::CallLuaFunction<float>("Half", 5), 2.5f);
    EXPECT_EQ(ScriptMap::CallLuaFunction<float>("Length", std::string("four")), 4.0f);
    // Ints are truncated toward zero.
    EXPECT_EQ(ScriptMap::CallLuaFunction<int>("Seven"), 7);
    EXPECT_EQ(ScriptMap::CallLuaFunction<int>("Negated", 3), -3);
    EXPECT_EQ(LuaStackTop(), 0);
}

TEST_F(ScriptMapTest, OnlyTheNamedLibrariesAreOpen)
{
    const char* const present[] = {"print", "pcall", "coroutine.create", "string.format", "math.floor", "require"};
    for (const char* name : present)
        EXPECT_TRUE(LuaTrue("type(" + std::string(name) + ") == 'function'")) << name;
    const char* const absent[] = {"table", "io", "os", "debug", "package.loadlib"};
    for (const char* name : absent)
        EXPECT_TRUE(LuaTrue(std::string(name) + " == nil")) << name;

    // require finds scripts on the search path, but no native module.
    WriteScript("helper.lua", "return { answer = 42 }");
    ScriptMap::RunString("package.path = '" + dir.Path() + "/Scripts/?.lua'");
    EXPECT_EQ(LuaNumber("require('helper').answer"), 42.0f);
    EXPECT_TRUE(LuaTrue("#package.searchers == 2 and package.cpath == ''"));
}

TEST_F(ScriptMapTest, LuaErrorsAreReportedWithLuasMessage)
{
    std::string badFile = WriteScript("bad.lua", "x = 1\ny = 2\nz = = 3\n");
    ScriptMap::RunString("function Fails() error('no fish') end\n"
                         "function Word() return 'seven' end\n"
                         "function Raises() error({}) end\n");
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {[] { ScriptMap::RunString("x = = 1"); }, "[string \"x = = 1\"]:1: unexpected symbol near '='"},
        {[] { ScriptMap::RunString("error('boom')"); }, "[string \"error('boom')\"]:1: boom"},
        {[] { ScriptMap::RunString("local t = nil; t.x = 1"); }, "attempt to index local 't' (a nil value)"},
        {[&] { ScriptMap::RunFile(badFile); }, "bad.lua:3: unexpected symbol near '='"},
        {[&] { ScriptMap::RunFile(dir.File("missing.lua")); }, "cannot open"},
        {[] { ScriptMap::CallLuaFunction("Fails"); }, "no fish"},
        {[] { ScriptMap::CallLuaFunction("Missing", std::string("XML loaded")); },
         "attempt to call a nil value (global 'Missing')"},
        {[] { ScriptMap::CallLuaFunction("Raises"); }, "(error object is a table value)"},
        {[] { ScriptMap::CallLuaFunction<float>("Word"); }, "bad result from 'Word' (number expected, got string)"},
        {[] { ScriptMap::CallLuaFunction<int>("Fails", 1); }, "no fish"},
        // Wrong arguments to a bound function are luabind's errors.
        {[] { ScriptMap::RunString("PermanentStorage.SetGlobalInt('n')"); }, "No matching overload found"},
        // A failed check inside a bound function comes back through the script.
        {[] { ScriptMap::RunString("PermanentStorage.GetGlobalInt('undefined')"); },
         "Int variable undefined does not exist"},
    };
    for (const Case& c : cases) {
        std::string report = FailureText(c.action);
        EXPECT_THAT(report, StartsWith("Error: ")) << c.message;
        EXPECT_THAT(report, HasSubstr(c.message));
        EXPECT_THAT(report, HasSubstr("ScriptMap.cpp"));
        // The caller goes on with a usable state.
        EXPECT_EQ(LuaStackTop(), 0) << c.message;
        EXPECT_EQ(LuaNumber("1 + 1"), 2.0f) << c.message;
    }
}

TEST_F(ScriptMapTest, AFailedCallAnswersZero)
{
    ScriptMap::RunString("function Fails() error('no fish') end\nfunction Word() return 'seven' end");
    float fromError = -1;
    int fromMissing = -1;
    float fromWord = -1;
    // While an exception unwinds the reporter returns, so the call's own answer shows.
    RunWhileUnwinding([&] {
        fromError = ScriptMap::CallLuaFunction<float>("Fails", 2.0f);
        fromMissing = ScriptMap::CallLuaFunction<int>("Missing");
        fromWord = ScriptMap::CallLuaFunction<float>("Word");
    });
    EXPECT_EQ(fromError, 0.0f);
    EXPECT_EQ(fromMissing, 0);
    EXPECT_EQ(fromWord, 0.0f);
    EXPECT_EQ(LuaStackTop(), 0);
}

TEST_F(ScriptMapTest, AnErrorOutsideAMarkedSectionEndsTheProgram)
{
    std::string file = WriteScript("startscreensaver.lua", "x = 1\ny = 2\nz = = 3\n");
    EXPECT_FAILS_WITH(ScriptMap::RunFile(file), "startscreensaver.lua:3: unexpected symbol near '='");
}

TEST_F(ScriptMapTest, ObjectsMadeInScriptsLieOnTheAlignmentTheirCodeExpects)
{
    // Strings of varied lengths between the objects shift where Lua puts them.
    ScriptMap::RunString("splines = {}\n"
                         "for i = 1, 16 do splines[i] = Spline(); junk = string.rep('x', i) end\n"
                         "function Pick(i) picked = splines[i] end");
    for (int i = 1; i <= 16; ++i) {
        ScriptMap::CallLuaFunction("Pick", static_cast<float>(i));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(LuaGlobalSplineAddress("picked")) % alignof(std::max_align_t), 0u);
    }
}

TEST_F(ScriptMapTest, LuaReceiversCallTheFunctionWithTheMessage)
{
    ScriptMapLuaFunctionCaller caller;
    ILuaFunctionCaller& server = caller;
    ScriptMap::RunString("function GameFunc(message) PermanentStorage.SetGlobalString('got', message) end");
    server.CallLuaFunction("GameFunc", "XML loaded");
    EXPECT_EQ(PermanentStorage::GetGlobalString("got"), "XML loaded");
    EXPECT_EQ(FailureOf([&] { server.CallLuaFunction("NoSuchFunc", "XML loaded"); }),
              "attempt to call a nil value (global 'NoSuchFunc')");
}

TEST_F(ScriptMapTest, ScriptsCallBackIntoLuaThroughTheEngine)
{
    ScriptMap::RunString("function Inner(text) PermanentStorage.SetGlobalString('inner', text) end\n"
                         "function Outer(text) SendToLua('Inner', text .. '!') end\n"
                         "function Broken(text) SendToLua('Missing', text) end\n");
    ScriptMapLuaFunctionCaller caller;
    caller.CallLuaFunction("Outer", "XML loaded");
    EXPECT_EQ(PermanentStorage::GetGlobalString("inner"), "XML loaded!");

    // The inner failure reaches the outer call, which reports it in turn.
    std::string report = FailureText([&] { caller.CallLuaFunction("Broken", "XML loaded"); });
    // The report names the script line the failing call came from.
    EXPECT_THAT(report, StartsWith("Error: [string \"function Inner(text)"));
    EXPECT_THAT(report, HasSubstr("]:3: Error: attempt to call a nil value (global 'Missing')"));
    EXPECT_EQ(LuaStackTop(), 0);
    caller.CallLuaFunction("Outer", "again");
    EXPECT_EQ(PermanentStorage::GetGlobalString("inner"), "again!");
}

// A bound function's own errors (wrong arguments, a failed check inside it)
// carry no place of their own: the report names the script line of the call,
// and Lua's errors keep the one place they already had.
TEST_F(ScriptMapTest, ErrorsInsideBoundFunctionsNameTheScriptLine)
{
    std::string calls = WriteScript("calls.lua", "local a = 1\n"
                                                 "function Wrong()\n"
                                                 "  PermanentStorage.GetGlobalInt('undefined')\n"
                                                 "end\n"
                                                 "PermanentStorage.SetGlobalInt('n')\n");
    struct Case {
        std::function<void()> action;
        std::string place;
        const char* message;
    };
    const Case cases[] = {
        {[&] { ScriptMap::RunFile(calls); }, "calls.lua:5: ", "No matching overload found"},
        {[] { ScriptMap::CallLuaFunction("Wrong"); }, "calls.lua:3: ", "Error: Int variable undefined does not exist"},
        {[] { ScriptMap::RunString("\n\nPermanentStorage.SetGlobalInt(nil, 1)"); },
         "]:3: ", "No matching overload found"},
        {[] { ScriptMap::RunString("error('boom')"); }, "[string \"error('boom')\"]:1: ", "boom"},
    };
    for (const Case& c : cases) {
        std::string report = FailureText(c.action);
        EXPECT_THAT(report, HasSubstr(c.place + c.message)) << report;
        EXPECT_EQ(CountOf(report, c.place), 1) << report;
        EXPECT_EQ(LuaStackTop(), 0) << c.message;
    }
}

// A script that goes on taking memory fails at the scripts' bound with Lua's
// memory error, which names no place of its own: the report names the script
// (or the function called and its file) and the bound. What the script took
// is given back, and the state goes on.
TEST_F(ScriptMapTest, AScriptPastTheMemoryBoundFailsNamingTheScript)
{
    // Half as much again as the bound, a megabyte at a time, unless the bound
    // stops it.
    const std::string hungry = "local kept = {}\n"
                               "for i = 1, 192 do kept[#kept + 1] = string.rep('x', 1e6) end\n"
                               "fed = true\n";
    std::string file = WriteScript("hungry.lua", hungry);
    ScriptMap::RunString("function Hungry()\n" + hungry + "end\n");
    const std::string bound = ": not enough memory: the scripts may hold at most 128 MB";
    struct Case {
        std::function<void()> action;
        std::string message;
    };
    const Case cases[] = {
        {[&] { ScriptMap::RunFile(file); }, file + bound},
        {[] { ScriptMap::CallLuaFunction("Hungry"); },
         "function 'Hungry' of [string \"function Hungry()...\"]" + bound},
        {[&] { ScriptMap::RunString(hungry); }, "[string \"local kept = {}...\"]" + bound},
    };
    for (const Case& c : cases) {
        std::string report = FailureText(c.action);
        EXPECT_THAT(report, HasSubstr(c.message)) << report;
        EXPECT_FALSE(LuaTrue("fed == true")) << c.message;
        EXPECT_EQ(LuaStackTop(), 0) << c.message;
        EXPECT_EQ(LuaNumber("#string.rep('x', 1e6)"), 1e6f) << c.message;
    }
}

// A stop signal comes to the message queue, which a script that never ends
// never reaches: such a script is ended by an error once the request has
// waited a moment, the program logs it and goes on, and the request stays for
// the queue, which then ends the program through its normal exit. A short
// script that runs while the request waits is left to finish.
TEST_F(ScriptMapTest, AStopRequestEndsAScriptThatRunsOnButNotAShortOne)
{
    // Seconds of work, not for ever, so that a script left running fails the
    // test instead of holding it.
    const std::string longLoop = "for i = 1, 2e9 do end\nfinished = true\n";
    ScriptMap::RunString("function Runs() " + longLoop + " end");
    const std::function<void()> longScripts[] = {
        [&] { ScriptMap::RunString(longLoop); },
        [] { ScriptMap::CallLuaFunction("Runs"); },
        [] { ScriptMap::RunString("coroutine.wrap(function() for i = 1, 2e9 do end end)()\nfinished = true"); },
    };
    win32::RequestStop(win32::StopCause::LOST_DISPLAY);
    RunScriptExpectingNoFailure("local n = 0\nfor i = 1, 1e5 do n = n + 1 end\nshort = n");
    EXPECT_EQ(LuaNumber("short"), 1e5f);
    for (const auto& run : longScripts) {
        // Not a failure: nothing is reported.
        AssertionThrowScope scope;
        try {
            run();
        } catch (const AssertionFailedException& failure) {
            ADD_FAILURE() << failure.GetText();
        }
        EXPECT_FALSE(LuaTrue("finished == true"));
        EXPECT_EQ(LuaStackTop(), 0);
    }
    EXPECT_EQ(CountOf(LogText(), "stopped: the program was asked to end"), 3) << LogText();
    EXPECT_TRUE(win32::TakeStopRequest()) << "the request is left for the message queue";
    RunScriptExpectingNoFailure("for i = 1, 1e6 do end\nfinished = true");
    EXPECT_TRUE(LuaTrue("finished == true")) << "once taken, the request ends no script";
}

} // namespace CZ_TEST_FILE
