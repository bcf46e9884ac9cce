#pragma once
#include <string>

// Input and window events placed in the platform's event queue as a user or
// the desktop would cause them, for tests and for driving the program
// unattended. They reach the program through the message queue like real ones.
namespace win32::testhooks {

enum class WindowEvent { EXPOSED, FOCUS_GAINED, FOCUS_LOST, MAXIMIZED, CLOSE };

// False when the event could not be queued (or the key has no platform code).
// A key or a button given a later moment (milliseconds from now) is stamped
// with it, as a person's presses in quick succession each carry their own
// time, and reaches the program when that moment has come; one given an
// earlier moment (negative) comes at once, as a press made then, so that a
// run of presses keeps its pace however long the pushing took.
bool PushKey(int virtualKey, bool down, bool alt = false, int laterMs = 0);
// The key the platform calls by that name ("Escape", "Keypad 0", "Left GUI").
bool PushNamedKey(const std::string& platformName, bool down);
bool PushText(const std::string& utf8);
bool PushMouseMove(int x, int y);
bool PushMouseButton(bool left, bool down, int clicks, int x, int y, int laterMs = 0);
bool PushWheel(int steps);
bool PushWindowEvent(WindowEvent event);
// The desktop asks the program to end (as a signal does).
bool PushQuit();
// Shift and Control as the next mouse messages see them held.
void SetModifierKeys(bool shift, bool control);

} // namespace win32::testhooks
