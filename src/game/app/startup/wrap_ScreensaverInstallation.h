#pragma once

struct lua_State;

// InstallScreensaver, UninstallScreensaver and IsScreensaverEnabled for the
// options screen's scripts.
void BindScreensaverInstallationLua(lua_State* L);
