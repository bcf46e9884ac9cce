#pragma once
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <string>

// A fresh, empty home folder for one test: HOME points there and the settings
// folder is its .config, as for a user who never set XDG_CONFIG_HOME.
class TempHome {
public:
    TempHome() : _home("HOME", _dir.Path().c_str()), _config("XDG_CONFIG_HOME", nullptr) {}

    std::string File(const std::string& name) const { return _dir.File(name); }
    std::string XScreensaverFile() const { return File(".xscreensaver"); }
    std::string SettingsFile(const std::string& name) const { return File(".config/corvale-zintra/" + name); }

private:
    TempDir _dir;
    ScopedEnv _home;
    ScopedEnv _config;
};
