#pragma once
#include <string>

struct lua_State;

// The program's one Lua state, in which all of the screen flow runs: global
// variables and functions of one script stay visible to the next for the whole
// run. Lua errors are never tolerated: each is reported with Lua's own message
// under the title "Error"; outside an AssertionThrowScope that ends the program.
// Every operation leaves the Lua stack as it found it, also when the report
// throws, so a caller inside a scope can go on with the state.
class ScriptMap {
public:
    // Creates the state with the base (with coroutines and require), string and
    // math libraries and luabind, before the bindings are registered. A state
    // still open is closed first, so each application starts on fresh scripts.
    static void OpenLuaState();
    // Last at shutdown, once nothing the scripts made is left in the engine.
    static void CloseLuaState();
    // Registers every name the scripts use, once, right after OpenLuaState.
    static void RegisterLuaBindings();
    // Libraries built on top of this one enter their script names here at
    // start-up; RegisterLuaBindings then registers them after its own. A
    // function entered twice registers once.
    using Bindings = void (*)(lua_State*);
    static void AddBindings(Bindings bind);
    static lua_State* GetLuaState();

    // The name goes through the program's file layer (backslashes, any case).
    static void RunFile(const std::string& fileName);
    // The text is also the chunk name, so Lua's messages quote it.
    static void RunString(const std::string& text);

    // Calls the global function of that name in a protected call. An error, a
    // missing function or a result that is not a number is reported, and the
    // call then answers 0. The forms the program uses: no result with no
    // argument, a string or a float; a float result with no argument, a float,
    // an int or a string; an int result with no argument or an int.
    template <class Result = void>
    static Result CallLuaFunction(const std::string& name);
    template <class Result = void>
    static Result CallLuaFunction(const std::string& name, float value);
    template <class Result = void>
    static Result CallLuaFunction(const std::string& name, int value);
    template <class Result = void>
    static Result CallLuaFunction(const std::string& name, const std::string& text);

private:
    static lua_State* _luaState;
};

// The forms that exist; any other is a link error.
extern template void ScriptMap::CallLuaFunction<void>(const std::string&);
extern template void ScriptMap::CallLuaFunction<void>(const std::string&, float);
extern template void ScriptMap::CallLuaFunction<void>(const std::string&, const std::string&);
extern template float ScriptMap::CallLuaFunction<float>(const std::string&);
extern template float ScriptMap::CallLuaFunction<float>(const std::string&, float);
extern template float ScriptMap::CallLuaFunction<float>(const std::string&, int);
extern template float ScriptMap::CallLuaFunction<float>(const std::string&, const std::string&);
extern template int ScriptMap::CallLuaFunction<int>(const std::string&);
extern template int ScriptMap::CallLuaFunction<int>(const std::string&, int);
