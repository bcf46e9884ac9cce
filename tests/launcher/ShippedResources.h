#pragma once
#include "launcher/LauncherSettings.h"
#include "support/TempDir.h"

#include <string>

// The launcher's text resources as they ship.
inline std::string ShippedResource(const std::string& name)
{
    return TempDir::Read(std::string(CZ_LAUNCHER_RESOURCES) + "/" + name);
}

// The settings that the shipped configuration gives.
inline launcher::LauncherSettings ShippedDefaults()
{
    launcher::LauncherSettings defaults;
    defaults.enableMusic = true;
    defaults.enableEnv = true;
    defaults.musicVolume = 45;
    defaults.envVolume = 75;
    defaults.showTime = true;
    return defaults;
}
