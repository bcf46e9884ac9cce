#pragma once

struct lua_State;

// A new Lua state whose userdata contents lie on the 16-byte alignment that
// luabind's objects are declared with; null when there is no memory for it.
lua_State* NewLuaState();
