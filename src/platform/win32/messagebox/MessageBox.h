#pragma once
#include <string>

namespace win32 {

// Opaque handle of a top-level window; null means "no owner".
using WindowHandle = void*;

enum MessageBoxType : unsigned {
    MB_OK = 0x0u,
    MB_ICONERROR = 0x10u,
};

enum MessageBoxResult : int {
    ID_OK = 1,
};

// Shows a modal message box where a person can answer it, from a process of
// its own (MessageBoxProcess.h): a box has no owner window there, and the
// owner is kept only for the callers' sake. The text always goes to standard
// error as well; where nobody can answer a box (no display: headless runs,
// CI; inside a desktop's screensaver, which owns the screen and the input)
// that is all, and the call returns at once, so nothing ever blocks. A stop
// signal while the box is up ends the program and its box at once
// (StopRequest.h).
int ShowSystemMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned type);

// True when a display is there to show a box on.
bool HasDisplay();
// True when a person can answer a box: a display, and no screensaver host.
bool CanAnswerMessageBox();

} // namespace win32
