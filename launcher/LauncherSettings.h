#pragma once

namespace launcher {

// The user's settings of the screensaver, copied as a whole between the
// defaults, the registry, the dialog and the program's command line.
struct LauncherSettings {
    bool enableMusic = false;
    bool enableEnv = false;
    int musicVolume = 0;
    int envVolume = 0;
    bool exitOnMouseMove = false;
    bool showFps = false;
    bool showTime = false;
    bool clock24h = false;

    bool operator==(const LauncherSettings& other) const
    {
        return enableMusic == other.enableMusic && enableEnv == other.enableEnv && musicVolume == other.musicVolume &&
               envVolume == other.envVolume && exitOnMouseMove == other.exitOnMouseMove && showFps == other.showFps &&
               showTime == other.showTime && clock24h == other.clock24h;
    }
    bool operator!=(const LauncherSettings& other) const { return !(*this == other); }
};

} // namespace launcher
