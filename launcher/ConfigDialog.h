#pragma once
#include "launcher/LauncherState.h"

#include <functional>

namespace gtkui {
class DialogBox;
}

namespace launcher {

// Both run modally and need InitializeDialogs to have succeeded. The hooks
// run once their dialog is on screen, for tests to drive it.
using DialogShown = std::function<void(gtkui::DialogBox&)>;
struct ConfigDialogHooks {
    DialogShown shown;
    DialogShown aboutShown;
    DialogShown messageShown; // the message that the settings are not saved
};

// How the settings dialog ended.
enum class ConfigDialogOutcome {
    Saved,       // OK or the close box, and the settings were saved
    NotSaved,    // OK or the close box, and the settings could not be saved: the person was told
    Cancelled,   // Cancel or Escape: nothing was saved
    AlreadyOpen, // another settings dialog of this user was open: it was brought to the front
};

// The settings dialog on state.currentSettings, owned by the X window (0: no
// owner), one at a time for a user. OK and the close box save the settings;
// a save that fails is shown in a message naming the file and the reason
// before the dialog ends. Cancel saves nothing.
ConfigDialogOutcome ShowConfigDialog(LauncherState& state, unsigned long owner, const ConfigDialogHooks& hooks = {});

// The About dialog; entries 0 to 6 of the About lines as its labels.
void ShowAboutDialog(const LauncherState& state, gtkui::DialogBox* owner, const DialogShown& onShown = {});

} // namespace launcher
