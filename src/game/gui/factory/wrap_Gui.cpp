/*
 * Registers LoadControlTree in the global script scope under its own name.
 */
#include "game/gui/factory/wrap_Gui.h"

#include "game/gui/factory/LoadControlTree.h"

#include <luabind/luabind.hpp>

void BindGuiLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("LoadControlTree", &LoadControlTree)];
}
