/*
 * Registers the screensaver functions with Lua as globals, under the same names they have in C++.
 */
#include "game/app/wrap_ScreensaverInstallation.h"

#include "game/app/ScreensaverInstallation.h"

#include <luabind/luabind.hpp>

void BindScreensaverInstallationLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("InstallScreensaver", &InstallScreensaver), def("UninstallScreensaver", &UninstallScreensaver),
              def("IsScreensaverEnabled", &IsScreensaverEnabled)];
}
