#pragma once
#include "platform/win32/messagebox/MessageBox.h"

namespace win32 {

// The size the X server gives one of the program's own windows now. The video
// system keeps a size of its own, and for a full-screen window that is the
// desktop's even when nothing (no window manager) made the window that big.
// False off X and without a window.
bool GetX11WindowSize(WindowHandle window, int& width, int& height);

} // namespace win32
