#pragma once
#include "platform/win32/messagebox/MessageBox.h"

namespace win32 {

// The X server may go away while the program draws on it (the session ends,
// with the screensaver running), or a tool may cut the program's connection
// (xkill). Xlib's default answer ends the process from inside whatever call
// met the loss, in the middle of a frame: the static objects are destroyed
// under the live ones, and nothing is saved. While the window's display is
// watched, its loss is a stop request instead: Xlib marks the connection
// dead, each later call on it comes back at once, and the program ends
// through its normal exit, keeping its store as a close does. Nothing
// happens on other video systems.
void WatchForDisplayLoss(WindowHandle window);
// After the video system has let its display go (closed or kept for later
// windows): a loss from then on is no longer one of the watched display's.
void StopWatchingForDisplayLoss();
// Whether the watched display has gone: nothing drawn can reach it any more.
bool IsDisplayLost();
// The same, after a look at the watched display's connection that neither
// waits nor sends: a server that has ended, or closed the connection, is
// seen here before any other call meets it. Cheap enough for every frame.
bool CheckForDisplayLoss();
// Called once for each loss, on the thread that found it, at once (inside
// the X call that met it): the graphics driver reads the window's size with
// X calls whose failure it never checks, and is to be kept from the display
// from then on. One listener; null for none.
void SetDisplayLossListener(void (*listener)());

} // namespace win32
