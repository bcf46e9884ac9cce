#pragma once
#include "launcher/LauncherSettings.h"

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
// defaults when the key cannot be opened, with the settings file's problem in
// the launcher's log.
LauncherSettings LoadRegistrySettings(const LauncherSettings& defaults);
// Writes all eight values; nothing when the key cannot be opened. What keeps
// them from being saved goes to the launcher's log.
void SaveRegistrySettings(const LauncherSettings& settings);

} // namespace launcher
