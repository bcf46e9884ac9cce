#pragma once
#include "launcher/LauncherSettings.h"

namespace launcher {

// Control ids of the settings dialog.
enum ConfigControl : int {
    IDOK = 1,
    IDCANCEL = 2,
    ID_RESTORE_DEFAULTS = 3,
    ID_MUSIC_TRACKBAR = 1000,
    ID_ABOUT = 1003,
    ID_VISIT = 1004,
    ID_ENV_TRACKBAR = 1005,
    ID_SOUND_GROUP = 1006,
    ID_MUSIC_LABEL = 1007,
    ID_ENV_LABEL = 1008,
    ID_PRODUCTS_GROUP = 1009,
    ID_VISIT_LABEL = 1010,
    ID_MISC_GROUP = 1013,
    ID_SHOW_FPS = 1014,
    ID_SHOW_TIME = 1015,
    ID_EXIT_ON_MOUSE_MOVE = 1016,
    ID_12H = 1017,
    ID_24H = 1018,
    ID_ENABLE_MUSIC = 1023,
    ID_ENABLE_ENV = 1024,
    // The text of the message that the settings are not saved.
    ID_MESSAGE_TEXT = 1100,
};

// The trackbars offer 1 to 100: a stored 0 shows as 1 until a bar moves.
constexpr int TRACKBAR_LOWEST = 1;
constexpr int TRACKBAR_HIGHEST = 100;
constexpr int TRACKBAR_TICKS = 10;

// What the dialog's controls show.
struct ConfigDialogControls {
    bool showFpsChecked = false;
    bool showTimeChecked = false;
    bool exitOnMouseMoveChecked = false;
    bool checked12h = false;
    bool checked24h = false;
    bool clockStylesEnabled = false;
    bool enableMusicChecked = false;
    bool enableEnvChecked = false;
    bool musicLabelEnabled = false;
    bool envLabelEnabled = false;
    bool musicTrackbarEnabled = false;
    bool envTrackbarEnabled = false;
    int musicPosition = TRACKBAR_LOWEST;
    int envPosition = TRACKBAR_LOWEST;

    bool operator==(const ConfigDialogControls& other) const;
};

struct ConfigDialogState {
    LauncherSettings settings;
    ConfigDialogControls controls;
};

// Something the user did: a command of a button or switch (the close box is
// IDOK's twin, see CloseEvent), or a trackbar change with the positions of
// both trackbars as they are now.
struct ConfigDialogEvent {
    enum class Kind { Command, Close, Trackbar };
    Kind kind = Kind::Command;
    int id = 0;
    int musicPosition = 0;
    int envPosition = 0;

    static ConfigDialogEvent Command(int id) { return {Kind::Command, id, 0, 0}; }
    static ConfigDialogEvent Close() { return {Kind::Close, 0, 0, 0}; }
    static ConfigDialogEvent Trackbar(int music, int env) { return {Kind::Trackbar, 0, music, env}; }
};

// What the dialog does beside changing its state. OK and the close box save
// the settings, then end; Cancel ends and saves nothing: another dialog's
// save, or a hand edit, made while this one was open stays.
enum class ConfigDialogAction { None, SaveAndEnd, End, ShowAbout, OpenWebSite };

struct ConfigDialogStep {
    ConfigDialogState state;
    ConfigDialogAction action = ConfigDialogAction::None;
    int result = 0; // with SaveAndEnd IDOK, with End IDCANCEL
    bool handled = false;
};

// The dialog as it opens on the settings.
ConfigDialogState OpenConfigDialog(const LauncherSettings& settings);

// One event. Cancel restores the settings of the start; the close box keeps
// the edits as OK does; Restore Defaults puts the defaults into the settings
// and the controls. A volume's label is enabled with its trackbar, by its
// sound switch, at the opening too. Every trackbar change reads both
// trackbars, so the dialog never shows one volume and keeps another.
ConfigDialogStep HandleConfigDialogEvent(const ConfigDialogState& state, const ConfigDialogEvent& event,
                                         const LauncherSettings& defaults, const LauncherSettings& start);

} // namespace launcher
