/*
 * Makes three screensaver functions callable from Lua scripts; module without a name puts them
 * among the global names.
 */
#include "game/app/startup/wrap_ScreensaverInstallation.h"

#include "game/app/startup/ScreensaverInstallation.h"

#include <luabind/luabind.hpp>

void BindScreensaverInstallationLua(lua_State* L)
{
    using namespace luabind;
    module(L)[def("InstallScreensaver", &InstallScreensaver), def("UninstallScreensaver", &UninstallScreensaver),
              def("IsScreensaverEnabled", &IsScreensaverEnabled)];
}
