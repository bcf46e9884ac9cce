/*
 * Holds the settings dialog's behaviour without any window: a state and an event go in, and a new
 * state with an action for the caller comes out. The state pairs the settings with what the
 * controls show, and each command changes both together so that they stay in step. Saving, ending,
 * and opening boxes or the web site are only requested through the action.
 */
#include "launcher/ConfigDialogLogic.h"

#include <algorithm>

namespace launcher {

namespace {

// Holds a volume to what a trackbar can show: 0 becomes 1, 250 becomes 100, 40 stays.
int TrackbarPosition(int volume) { return std::clamp(volume, TRACKBAR_LOWEST, TRACKBAR_HIGHEST); }

// Every control from the settings. A volume's label goes with its trackbar:
// a label that looks active beside a greyed trackbar says the volume counts.
void SetControls(ConfigDialogControls& controls, const LauncherSettings& settings)
{
    controls.showFpsChecked = settings.showFps;
    controls.showTimeChecked = settings.showTime;
    // Both radio marks derive from one flag, so exactly one of them is set.
    controls.checked24h = settings.clock24h;
    controls.checked12h = !settings.clock24h;
    controls.clockStylesEnabled = settings.showTime;
    controls.exitOnMouseMoveChecked = settings.exitOnMouseMove;
    controls.enableMusicChecked = settings.enableMusic;
    controls.enableEnvChecked = settings.enableEnv;
    // Only the shown position is clamped. A stored volume of 0 stays 0 in the settings, so OK
    // without moving a bar keeps it.
    controls.musicPosition = TrackbarPosition(settings.musicVolume);
    controls.musicTrackbarEnabled = controls.musicLabelEnabled = settings.enableMusic;
    controls.envPosition = TrackbarPosition(settings.envVolume);
    controls.envTrackbarEnabled = controls.envLabelEnabled = settings.enableEnv;
}

// A sound switch: its mark, its volume's label and trackbar follow it.
void FlipSound(bool& enabled, bool& checked, bool& labelEnabled, bool& trackbarEnabled)
{
    // The references reach into the step's settings and controls; the setting flips first and the
    // three control flags copy it, so they cannot drift apart.
    enabled = !enabled;
    checked = labelEnabled = trackbarEnabled = enabled;
}

// Edits the copy of the state already placed in step. Switches are flipped from the stored
// setting, not read from the widget, so each click must arrive as exactly one command.
void HandleCommand(ConfigDialogStep& step, int id, const LauncherSettings& defaults, const LauncherSettings& start)
{
    LauncherSettings& settings = step.state.settings;
    ConfigDialogControls& controls = step.state.controls;
    // Assumed true here; the web site command and unknown ids set it back to false.
    step.handled = true;
    switch (id) {
    case IDOK:
        step.action = ConfigDialogAction::SaveAndEnd;
        step.result = IDOK;
        break;
    case IDCANCEL:
        step.action = ConfigDialogAction::End;
        step.result = IDCANCEL;
        // Only the settings go back. The controls keep the abandoned edits, which is enough
        // because the dialog ends with this step.
        settings = start;
        break;
    case ID_RESTORE_DEFAULTS:
        // Any control may change here, so all are rebuilt, unlike the single switches below.
        // Nothing is saved until OK or the close box.
        settings = defaults;
        SetControls(controls, settings);
        break;
    case ID_ABOUT: step.action = ConfigDialogAction::ShowAbout; break;
    case ID_VISIT:
        step.action = ConfigDialogAction::OpenWebSite;
        step.handled = false;
        break;
    case ID_SHOW_FPS:
        settings.showFps = !settings.showFps;
        controls.showFpsChecked = settings.showFps;
        break;
    case ID_SHOW_TIME:
        settings.showTime = !settings.showTime;
        controls.showTimeChecked = settings.showTime;
        // Switching the time off greys the two styles but leaves clock24h alone, so the choice is
        // still there when it is switched on again.
        controls.clockStylesEnabled = settings.showTime;
        break;
    case ID_EXIT_ON_MOUSE_MOVE:
        settings.exitOnMouseMove = !settings.exitOnMouseMove;
        controls.exitOnMouseMoveChecked = settings.exitOnMouseMove;
        break;
    case ID_12H:
    case ID_24H:
        // Set from the id and not flipped, so clicking the style already chosen changes nothing.
        settings.clock24h = id == ID_24H;
        controls.checked24h = settings.clock24h;
        controls.checked12h = !settings.clock24h;
        break;
    case ID_ENABLE_MUSIC:
        FlipSound(settings.enableMusic, controls.enableMusicChecked, controls.musicLabelEnabled,
                  controls.musicTrackbarEnabled);
        break;
    case ID_ENABLE_ENV:
        FlipSound(settings.enableEnv, controls.enableEnvChecked, controls.envLabelEnabled, controls.envTrackbarEnabled);
        break;
    default: step.handled = false; break;
    }
}

} // namespace

// Compares all fourteen fields; a field added to the struct has to be added here, or differences
// in it go unnoticed.
bool ConfigDialogControls::operator==(const ConfigDialogControls& other) const
{
    return showFpsChecked == other.showFpsChecked && showTimeChecked == other.showTimeChecked &&
           exitOnMouseMoveChecked == other.exitOnMouseMoveChecked && checked12h == other.checked12h &&
           checked24h == other.checked24h && clockStylesEnabled == other.clockStylesEnabled &&
           enableMusicChecked == other.enableMusicChecked && enableEnvChecked == other.enableEnvChecked &&
           musicLabelEnabled == other.musicLabelEnabled && envLabelEnabled == other.envLabelEnabled &&
           musicTrackbarEnabled == other.musicTrackbarEnabled && envTrackbarEnabled == other.envTrackbarEnabled &&
           musicPosition == other.musicPosition && envPosition == other.envPosition;
}

ConfigDialogState OpenConfigDialog(const LauncherSettings& settings)
{
    ConfigDialogState state;
    state.settings = settings;
    SetControls(state.controls, settings);
    return state;
}

// The caller's state stays as it was; the changes are made to the copy in the returned step.
ConfigDialogStep HandleConfigDialogEvent(const ConfigDialogState& state, const ConfigDialogEvent& event,
                                         const LauncherSettings& defaults, const LauncherSettings& start)
{
    ConfigDialogStep step;
    step.state = state;
    switch (event.kind) {
    case ConfigDialogEvent::Kind::Command: HandleCommand(step, event.id, defaults, start); break;
    case ConfigDialogEvent::Kind::Close:
        step.action = ConfigDialogAction::SaveAndEnd;
        step.result = IDOK;
        step.handled = true;
        break;
    case ConfigDialogEvent::Kind::Trackbar:
        // Both volumes are stored, so moving one bar also settles the other: with a stored music
        // volume of 0, shown as 1, moving the environment bar makes the music volume 1.
        step.state.settings.musicVolume = TrackbarPosition(event.musicPosition);
        step.state.settings.envVolume = TrackbarPosition(event.envPosition);
        step.state.controls.musicPosition = step.state.settings.musicVolume;
        step.state.controls.envPosition = step.state.settings.envVolume;
        step.handled = true;
        break;
    }
    return step;
}

} // namespace launcher
