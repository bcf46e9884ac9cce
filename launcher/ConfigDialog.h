#pragma once
#include "launcher/LauncherState.h"

#include <functional>

namespace gtkui {
class DialogBox;
}

namespace launcher {

// Both run modally and need InitializeDialogs to have succeeded. onShown runs
// once the dialog is on screen, for tests to drive it.
using DialogShown = std::function<void(gtkui::DialogBox&)>;

// The settings dialog on state.currentSettings, owned by the X window (0: no
// owner); answers IDOK or IDCANCEL. The caller writes the settings after it,
// whatever the answer.
int ShowConfigDialog(LauncherState& state, unsigned long owner, const DialogShown& onShown = {},
                     const DialogShown& onAboutShown = {});

// The About dialog; entries 0 to 6 of the About lines as its labels.
void ShowAboutDialog(const LauncherState& state, gtkui::DialogBox* owner, const DialogShown& onShown = {});

} // namespace launcher
