/*
 * Sets up a Lua state for a movie player, loads the movie's script into it and calls the script's
 * functions for single objects. BindScript must get through the script's Init before it clears
 * _luaBlocked, which the player checks ahead of RunLua. On each call RunLua lends the script a
 * record to fill in and then passes on the voice lines found there. Errors come back through
 * lua_pcall, and their message is taken off the stack and logged.
 */
#include "game/movies/player/MovieEditorLua.h"

#include "game/app/scripts/LuaAllocator.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/movies/player/MoviePlayerControl.h"
#include "game/movies/player/MoviePlayerLuaObject.h"
#include "platform/win32/files/FileSystem.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace {

void OpenLibrary(lua_State* L, const char* name, lua_CFunction open)
{
    // luaL_requiref sets the global and also leaves the module on the stack, hence the pop.
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
}

// Lua's message on top of the stack, taken off it.
std::string PopErrorText(lua_State* L)
{
    std::string text;
    // Other types give no text through lua_tolstring, so they are reported by type name. The text
    // is copied before the pop, after which Lua may free its string.
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* raw = lua_tolstring(L, -1, &length);
        text.assign(raw, length);
    } else {
        text = std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    }
    lua_pop(L, 1);
    return text;
}

// Script faults never stop a movie: they are written to the log and the movie
// plays on without the failing part.
void LogScriptFailure(const std::string& what, const std::string& message) { LogError(what + ": " + message); }

} // namespace

void OpenMovieLuaState(lua_State*& L)
{
    L = NewLuaState();
    ASSERT(L != nullptr);
    if (L == nullptr)
        return;
    OpenLibrary(L, "_G", luaopen_base);
    OpenLibrary(L, LUA_COLIBNAME, luaopen_coroutine);
    OpenLibrary(L, LUA_STRLIBNAME, luaopen_string);
    OpenLibrary(L, LUA_MATHLIBNAME, luaopen_math);
    luabind::open(L);

    using namespace luabind;
    module(L)[class_<MoviePlayerLuaObject>("Object")
                  .def_readwrite("x", &MoviePlayerLuaObject::x)
                  .def_readwrite("y", &MoviePlayerLuaObject::y)
                  .def_readwrite("xZoom", &MoviePlayerLuaObject::xZoom)
                  .def_readwrite("yZoom", &MoviePlayerLuaObject::yZoom)
                  .def_readwrite("angle", &MoviePlayerLuaObject::angle)
                  .def_readonly("id", &MoviePlayerLuaObject::id)
                  .def("AddVoiceSync", &MoviePlayerLuaObject::AddVoiceSync),
              class_<MoviePlayerControl>("Movie").def("GetLength", &MoviePlayerControl::GetLength)];
}

void MoviePlayerControl::BindScript(const std::string& path)
{
    if (path.empty() || _luaState == nullptr)
        return;
    _hasScript = true;
    lua_State* L = _luaState;
    if (luaL_loadfile(L, win32::NativePath(path).c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        LogScriptFailure("Movie script " + path + " not loaded", PopErrorText(L));
        return;
    }
    // Set after the script's top-level code has run and before Init, so Init can already use the
    // movie.
    luabind::globals(L)["currentMovie"] = this;
    lua_getglobal(L, "Init");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        LogScriptFailure("Movie script " + path + ": Init failed", PopErrorText(L));
        return;
    }
    _luaBlocked = false;
}

void MoviePlayerObject::RunLua(lua_State* L, float position)
{
    if (_luaFailed || _luaFunction.empty() || L == nullptr)
        return;
    // A fresh record each time, so nothing the script wrote on the last call carries over. It is
    // passed by pointer, and the script's writes land in _luaRecord itself.
    _luaRecord = MoviePlayerLuaObject(_id);
    lua_getglobal(L, _luaFunction.c_str());
    luabind::object(L, &_luaRecord).push(L);
    lua_pushnumber(L, position);
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
        // Stops further calls for this object alone; the functions of the other objects go on.
        _luaFailed = true;
        LogScriptFailure("Movie object " + _id + ": " + _luaFunction + " failed", PopErrorText(L));
        return;
    }
    std::map<float, std::string> voices = _luaRecord.voices;
    AddVoiceSync(voices);
}
