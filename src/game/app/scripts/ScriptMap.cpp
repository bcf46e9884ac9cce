#include "game/app/scripts/ScriptMap.h"

#include "game/app/scripts/LuaAllocator.h"
#include "game/app/startup/wrap_ScreensaverInstallation.h"
#include "game/app/scripts/wrap_Services.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/wrap_Core.h"
#include "game/media/particles/wrap_Particles.h"
#include "game/storage/wrap_Storage.h"
#include "platform/win32/files/FileSystem.h"

#include <lua.hpp>
#include <luabind/exception_handler.hpp>
#include <luabind/open.hpp>

#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

lua_State* ScriptMap::_luaState = nullptr;

namespace {

constexpr char OUT_OF_MEMORY_TEXT[] = "the program ran out of memory (std::bad_alloc)";

std::vector<ScriptMap::Bindings>& AddedBindings()
{
    static std::vector<ScriptMap::Bindings> bindings;
    return bindings;
}

// What Lua left as the error value: its text, or a description of a value
// that has none (a table given to error, say).
std::string ErrorText(lua_State* L)
{
    int type = lua_type(L, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        return std::string(text, length);
    }
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// Takes the error value off the stack before reporting it: the report may
// throw, and the state must stay usable for whoever catches it. A script ended
// for a stop request is no fault: it is logged, and the message queue then
// ends the program. Lua's memory error carries no place, so the script goes
// in front of it.
void ReportLuaError(lua_State* L, int status, const std::string& script)
{
    std::string text = ErrorText(L);
    lua_pop(L, 1);
    if (TakeScriptStopped()) {
        GetLog().WriteInfo(text, "blue");
        return;
    }
    if (status == LUA_ERRMEM) {
        text = script + ": " + text;
        if (TakeMemoryBoundPassed(L))
            text += ": the scripts may hold at most " + std::to_string(LUA_MEMORY_BOUND >> 20) + " MB";
    }
    REPORT_ERROR(text);
}

// What a report says for a function the program calls: its name and the file
// that defined it.
std::string FunctionPlace(lua_State* L, const std::string& name)
{
    lua_Debug function;
    if (!lua_isfunction(L, -1))
        return "function '" + name + "'";
    // The copy is taken off again by lua_getinfo.
    lua_pushvalue(L, -1);
    if (lua_getinfo(L, ">S", &function) == 0)
        return "function '" + name + "'";
    return "function '" + name + "' of " + function.short_src;
}

// The message handler of every call into the scripts: an error raised by a
// bound function (a wrong argument, a failed check) carries no place, so the
// script line that made the call goes in front of it, as Lua's own errors have.
int AddScriptPlace(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING)
        return 1;
    lua_Debug frame;
    for (int level = 1; lua_getstack(L, level, &frame) != 0; ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (frame.currentline <= 0)
            continue;
        std::string place = std::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ":";
        std::size_t length = 0;
        const char* text = lua_tolstring(L, 1, &length);
        std::string message(text, length);
        if (message.compare(0, place.size(), place) != 0) {
            message = place + " " + message;
            lua_pushlstring(L, message.data(), message.size());
        }
        return 1;
    }
    return 1;
}

// lua_pcall under AddScriptPlace; the handler leaves the stack as lua_pcall
// alone would.
int ProtectedCall(lua_State* L, int arguments, int results)
{
    int handler = lua_gettop(L) - arguments;
    lua_pushcfunction(L, AddScriptPlace);
    lua_insert(L, handler);
    int status = lua_pcall(L, arguments, results, handler);
    lua_remove(L, handler);
    return status;
}

void RunLoadedChunk(lua_State* L, const std::string& script)
{
    int status = ProtectedCall(L, 0, 0);
    if (status != LUA_OK)
        ReportLuaError(L, status, script);
}

// A failed check inside a bound function, in a section that survives failures,
// reaches the script as a Lua error carrying the failure text.
void PushFailureText(lua_State* L, const AssertionFailedException& failure)
{
    lua_pushlstring(L, failure.GetText().data(), failure.GetText().size());
}

// A bound function that ran out of memory: said in words, not as the
// exception's name alone.
void PushOutOfMemory(lua_State* L, const std::bad_alloc&) { lua_pushstring(L, OUT_OF_MEMORY_TEXT); }

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open)
{
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

// require finds script files only, on the search path the scripts were written
// for; native modules (loadlib and its searchers) stay out.
void RestrictRequireToScripts(lua_State* L)
{
    const int preloadAndScriptSearchers = 2;
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pushliteral(L, "?;?.lua");
    lua_setfield(L, -2, "path");
    lua_getfield(L, -1, "searchers");
    for (int i = static_cast<int>(lua_rawlen(L, -1)); i > preloadAndScriptSearchers; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);
}

void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
void Push(lua_State* L, int value) { lua_pushinteger(L, value); }
void Push(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }

// Numbers convert as luabind converts them: a numeric string counts, and an
// int is the number truncated toward zero.
bool ReadResult(lua_State* L, float& value)
{
    if (!lua_isnumber(L, -1))
        return false;
    value = static_cast<float>(lua_tonumber(L, -1));
    return true;
}

bool ReadResult(lua_State* L, int& value)
{
    if (!lua_isnumber(L, -1))
        return false;
    value = static_cast<int>(lua_tointeger(L, -1));
    return true;
}

template <class Result, class... Args>
Result CallGlobal(const std::string& name, const Args&... args)
{
    constexpr bool hasResult = !std::is_void<Result>::value;
    lua_State* L = ScriptMap::GetLuaState();
    if (!L)
        return Result();
    lua_getglobal(L, name.c_str());
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        REPORT_ERROR("attempt to call a nil value (global '" + name + "')");
        return Result();
    }
    std::string place = FunctionPlace(L, name);
    (Push(L, args), ...);
    int status = ProtectedCall(L, sizeof...(Args), hasResult ? 1 : 0);
    if (status != LUA_OK) {
        ReportLuaError(L, status, place);
        return Result();
    }
    if constexpr (!hasResult) {
        return;
    } else {
        Result value{};
        bool converted = ReadResult(L, value);
        std::string type = luaL_typename(L, -1);
        lua_pop(L, 1);
        if (!converted) {
            REPORT_ERROR("bad result from '" + name + "' (number expected, got " + type + ")");
            return Result();
        }
        return value;
    }
}

} // namespace

void ScriptMap::OpenLuaState()
{
    static bool failuresReachScripts = false;
    if (!failuresReachScripts) {
        luabind::register_exception_handler<AssertionFailedException>(&PushFailureText);
        luabind::register_exception_handler<std::bad_alloc>(&PushOutOfMemory);
        failuresReachScripts = true;
    }

    CloseLuaState();
    lua_State* L = NewLuaState();
    ASSERT(L != NULL);
    if (!L)
        return;
    // The base library of the Lua the scripts were written for also gave them
    // coroutines and require. No table, io, os or debug library.
    OpenLibrary(L, "_G", luaopen_base);
    OpenLibrary(L, LUA_COLIBNAME, luaopen_coroutine);
    OpenLibrary(L, LUA_LOADLIBNAME, luaopen_package);
    RestrictRequireToScripts(L);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    luabind::open(L);
    _luaState = L;
}

void ScriptMap::CloseLuaState()
{
    if (_luaState == NULL)
        return;
    ::CloseLuaState(_luaState);
    _luaState = NULL;
}

void ScriptMap::RegisterLuaBindings()
{
    lua_State* L = GetLuaState();
    if (!L)
        return;
    BindScreensaverInstallationLua(L);
    BindCoreLua(L);
    BindStorageLua(L);
    BindServicesLua(L);
    BindParticlesLua(L);
    for (Bindings bind : AddedBindings())
        bind(L);
}

void ScriptMap::AddBindings(Bindings bind)
{
    ASSERT(bind != NULL);
    std::vector<Bindings>& bindings = AddedBindings();
    if (bind != NULL && std::find(bindings.begin(), bindings.end(), bind) == bindings.end())
        bindings.push_back(bind);
}

lua_State* ScriptMap::GetLuaState()
{
    ASSERT(_luaState != NULL);
    return _luaState;
}

void ScriptMap::RunFile(const std::string& fileName)
{
    lua_State* L = GetLuaState();
    if (!L)
        return;
    int status = luaL_loadfile(L, win32::NativePath(fileName).c_str());
    if (status != LUA_OK)
        ReportLuaError(L, status, fileName);
    else
        RunLoadedChunk(L, fileName);
}

void ScriptMap::RunString(const std::string& text)
{
    lua_State* L = GetLuaState();
    if (!L)
        return;
    // Named in reports as Lua names the chunk: by its first line.
    const std::size_t shownLength = 40;
    std::string shown = text.substr(0, std::min(text.find('\n'), shownLength));
    std::string script = "[string \"" + shown + (shown.size() < text.size() ? "...\"]" : "\"]");
    int status = luaL_loadbuffer(L, text.data(), text.size(), text.c_str());
    if (status != LUA_OK)
        ReportLuaError(L, status, script);
    else
        RunLoadedChunk(L, script);
}

template <class Result>
Result ScriptMap::CallLuaFunction(const std::string& name)
{
    return CallGlobal<Result>(name);
}

template <class Result>
Result ScriptMap::CallLuaFunction(const std::string& name, float value)
{
    return CallGlobal<Result>(name, value);
}

template <class Result>
Result ScriptMap::CallLuaFunction(const std::string& name, int value)
{
    return CallGlobal<Result>(name, value);
}

template <class Result>
Result ScriptMap::CallLuaFunction(const std::string& name, const std::string& text)
{
    return CallGlobal<Result>(name, text);
}

template void ScriptMap::CallLuaFunction<void>(const std::string&);
template void ScriptMap::CallLuaFunction<void>(const std::string&, float);
template void ScriptMap::CallLuaFunction<void>(const std::string&, const std::string&);
template float ScriptMap::CallLuaFunction<float>(const std::string&);
template float ScriptMap::CallLuaFunction<float>(const std::string&, float);
template float ScriptMap::CallLuaFunction<float>(const std::string&, int);
template float ScriptMap::CallLuaFunction<float>(const std::string&, const std::string&);
template int ScriptMap::CallLuaFunction<int>(const std::string&);
template int ScriptMap::CallLuaFunction<int>(const std::string&, int);
