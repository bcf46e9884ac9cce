#pragma once
#include "launcher/ConfigTable.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UiTextTable.h"

#include <string>

namespace launcher {

// What the launcher reads at start and every mode uses: the configuration
// text, the UI texts, the three sets of settings and the web address.
struct LauncherState {
    ConfigTable config;
    UiTextTable texts;
    LauncherSettings defaultSettings;
    LauncherSettings currentSettings;
    // Taken once after the registry was read; Cancel goes back to it.
    LauncherSettings startSettings;
    std::string webSiteUrl;
    // The pictures of the settings and About dialogs.
    std::string configPicture;
    std::string aboutPicture;
};

} // namespace launcher
