#pragma once
#include "platform/win32/messagebox/MessageBox.h"

#include <string>

// The desktop's screensaver hands the program a window of its own to draw in
// (the X window named by "XSCREENSAVER_WINDOW"). The program draws into it
// instead of opening one; the window stays the host's: its size, its input
// and its end belong to the desktop's screensaver.
namespace win32 {

constexpr const char* HOST_WINDOW_VARIABLE = "XSCREENSAVER_WINDOW";

// An X window id as hosts write it: decimal, or "0x" and hexadecimal digits;
// never 0, at most 32 bits.
bool ParseHostWindowId(const std::string& text, unsigned long& id);
// The id the environment names; false when there is none or it is no id.
bool GetHostWindowId(unsigned long& id);

// Wraps the host's window for drawing with OpenGL; null with the reason in
// error when it cannot be used (no X display, a window that is gone).
WindowHandle AttachHostWindow(unsigned long id, std::string& error);
// Lets the host's window go; the window itself stays.
void DetachHostWindow(WindowHandle window);

// Whether the window is a host's rather than one of the program's own.
bool IsHostWindow(WindowHandle window);
// The host window's size in pixels now: it changes without telling the
// program. False for other windows and for a host window that is gone.
bool GetHostWindowSize(WindowHandle window, int& width, int& height);
} // namespace win32
