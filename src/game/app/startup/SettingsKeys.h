#pragma once

// The program's own settings in the store: the window, the cursor, the clock,
// the sound, the screensaver, the start scripts, the timer, and how this run
// was started and how fast its clock runs.
namespace SettingsKeys {

inline constexpr char IS_FULL_SCREEN[] = "isFullScreen";
inline constexpr char SOUND_VOLUME[] = "Sound Volume";
inline constexpr char SHOW_TIME[] = "showTime";
inline constexpr char CLOCK_TYPE[] = "ClockType";
inline constexpr char SCREENSAVER_TANK[] = "Screensaver Tank";
inline constexpr char SCREENSAVER_MODE[] = "temp:ScreensaverMode";
inline constexpr char MOUSE_MOVE_EXIT[] = "temp:MouseMoveExit";
inline constexpr char MUSIC_VOLUME[] = "Music Volume";
inline constexpr char SHOW_FPS[] = "showFps";
inline constexpr char IS_CURSOR_CUSTOM[] = "isCursorCustom";
inline constexpr char IS_SCREENSAVER_ENABLED[] = "isScreensaverEnabled";
inline constexpr char START_LUA_FILE[] = "StartLuaFilename";
inline constexpr char START_SCREENSAVER_LUA_FILE[] = "StartScreensaverLuaFilename";
inline constexpr char USE_SINGLE_CORE[] = "useSingleCore";
inline constexpr char TIME_SCALE[] = "temp:Time scale";

} // namespace SettingsKeys
