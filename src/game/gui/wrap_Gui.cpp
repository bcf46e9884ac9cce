/*
 * Lets Lua scripts call LoadControlTree under that same name.
 */
#include "game/gui/wrap_Gui.h"

#include "game/gui/LoadControlTree.h"

#include <luabind/luabind.hpp>

void BindGuiLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("LoadControlTree", &LoadControlTree)];
}
