#pragma once
#include "platform/win32/messagebox/MessageBox.h"

namespace win32 {

// The program's own X window may be destroyed from outside (a window manager,
// a "close this window" tool) while the program still draws in it. Xlib's
// default answer to the errors that follow ends the process from inside the
// drawing call, with the sound and driver threads still running and the store
// unsaved. While the window is watched, an error about it becomes a stop
// request, so the program ends through its normal exit, and so does every
// error after it; every other error goes to the handler that was there before. Nothing happens on other video
// systems. A host's window has its own watch (HostWindow.h).
void WatchForWindowLoss(WindowHandle window);
// After the watched window is destroyed: what X still has to say about it is
// dealt with while the watch is in place, then the previous handler is back.
void StopWatchingForWindowLoss();

} // namespace win32
