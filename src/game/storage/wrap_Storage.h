#pragma once

struct lua_State;

// Script names of the store: the namespaces "PermanentStorage" and
// "GameplayConst", whose functions carry the names of the C++ operations. Built
// into the library that owns the Lua state, which calls it once while it
// registers the bindings.
void BindStorageLua(lua_State* L);
