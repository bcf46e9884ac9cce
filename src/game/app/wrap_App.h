#pragma once

struct lua_State;

// Script names of the application frame. Called once while the bindings are
// registered, before those of the lower layers.
void BindAppLua(lua_State* L);
