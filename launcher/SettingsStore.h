#pragma once
#include "launcher/LauncherSettings.h"

#include <string>

namespace launcher {

class ConfigTable;

// The registry key of the launcher's settings, under the current user.
extern const char* const SETTINGS_KEY;
constexpr int LOWEST_VOLUME = 0;
constexpr int HIGHEST_VOLUME = 100;

// A volume the sound system accepts: a hand-edited registry value or
// configuration text must not end the program at every start.
int ClampVolume(long long volume);

// The defaults of the configuration text; exitOnMouseMove is never read from it.
LauncherSettings LoadDefaultSettings(const ConfigTable& config);
// The defaults with every registry value that can be read in its place; all
// defaults when the key cannot be opened. The settings file's problem, and
// its lines skipped as unreadable (whose values keep the defaults), go to the
// launcher's log.
LauncherSettings LoadRegistrySettings(const LauncherSettings& defaults);

// Whether all eight values were saved, and if not, what kept them from it:
// the file or folder and the reason.
struct SettingsSave {
    bool saved = false;
    std::string problem;
};

// Writes all eight values; nothing when the key cannot be opened. What keeps
// them from being saved goes to the launcher's log, and so does where a
// settings file with unreadable lines was kept before it was written anew.
SettingsSave SaveRegistrySettings(const LauncherSettings& settings);

} // namespace launcher
