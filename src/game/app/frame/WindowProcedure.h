#pragma once
#include "platform/win32/window/WindowMessages.h"

// What the program does with each window message: input goes to the GUI, the
// window's state to the application; in screensaver mode any key, click or
// mouse travel of MOUSE_EXIT_DISTANCE ends the program.
namespace WindowProcedure {

constexpr int MOUSE_EXIT_DISTANCE = 30;

win32::LRESULT Handle(win32::WindowHandle window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam);
// A new window starts without a first mouse position.
void Reset();

} // namespace WindowProcedure
