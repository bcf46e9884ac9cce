#pragma once

struct lua_State;

// Script names of the GUI: LoadControlTree.
void BindGuiLua(lua_State* L);
