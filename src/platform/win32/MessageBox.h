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

// Shows a modal message box. With no display (headless runs, CI) the text goes
// to standard error and the call returns at once, so nothing ever blocks.
int ShowSystemMessageBox(WindowHandle owner, const std::string& text,
                         const std::string& caption, unsigned type);

// True when a display is there to show a box on.
bool HasDisplay();

} // namespace win32
