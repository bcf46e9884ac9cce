#pragma once
#include "platform/win32/window/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <string>

// The thread's message queue: posted messages first, then the window messages
// made from the platform's input and window events, one event at a time.
namespace win32 {

using WindowProcedure = LRESULT (*)(WindowHandle, UINT, WPARAM, LPARAM);

// The procedure that DispatchMessage calls for the window's messages.
void RegisterWindowProcedure(WindowHandle window, WindowProcedure procedure);
void UnregisterWindowProcedure(WindowHandle window);

// Milliseconds on the clock that messages carry in their time (the frame
// timer's high-resolution counter): a monotonic
// count that wraps after some 49 days, so two readings are compared by their
// difference (TimeAfter).
std::uint32_t GetTickCount();
// How many milliseconds the later reading comes after the earlier; negative
// when it comes before.
inline std::int32_t TimeAfter(std::uint32_t later, std::uint32_t earlier) { return std::int32_t(later - earlier); }
// Milliseconds on the clock the platform stamps its events with (SDL's own):
// a stamp becomes a message's time by its distance from this clock's present.
std::uint32_t GetEventTicks();

// Takes the next message off the queue; false when none is waiting. The
// queue runs in the order of the messages' times, and a message whose time
// has not come yet (an event stamped ahead) waits for it; a mouse button's
// or a key's messages come in the order they were queued, whatever their
// stamps (a release never before its press).
bool PeekMessage(MSG& message);
// Waits for the next message; false for WM_QUIT.
bool GetMessage(MSG& message);
// Characters already come as WM_CHAR from text input; kept for the loop's shape.
void TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);
// What the system does with a message the program leaves alone: Alt+F4 asks
// the window to close; everything else is ignored.
LRESULT DefWindowProc(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam);
void PostMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Drops every waiting message and forgets pressed buttons (a new window).
void ClearMessageQueue();

// The code page whose bytes WM_CHAR carries: any single-byte Windows page
// the C library knows (1252, 1251, 1250 ...); a character outside it comes as
// WM_UNICHAR with its code point, so that a Cyrillic name can be typed on a
// Western page and an accented one on the Cyrillic page.
void SetInputCodePage(int codePage);
// The byte of the code page for a Unicode character; 0 when it has none.
unsigned char CharacterInCodePage(std::uint32_t codePoint, int codePage);

namespace testhooks {
// The platform's events stamped and read on the given clock (milliseconds) in
// place of SDL's; an empty source gives SDL's back. A test that moves the
// counter by hand moves the events' clock with it: the real time the machine
// takes between two pushes, or between two takes, then moves no event against
// another. Every event queued meanwhile (SDL's own among them) is stamped on
// it; the events must stay running while it is set.
void OverrideEventClock(std::function<std::uint32_t()> source);
} // namespace testhooks

} // namespace win32
