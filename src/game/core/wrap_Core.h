#pragma once

struct lua_State;

// Script names of the core runtime: the classes "Spline", "Point" and "Color",
// the log functions and the small number helpers. Built into the library that
// owns the Lua state, which calls it once while it registers the bindings.
void BindCoreLua(lua_State* L);
