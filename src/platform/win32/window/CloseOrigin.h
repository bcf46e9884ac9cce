#pragma once
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/window/WindowMessages.h"

#include <string>

// What queued a WM_CLOSE, carried in its wParam (the close message has no
// parameters of its own), so that the program can log what asked it to end.
namespace win32 {

enum CloseOrigin : WPARAM {
    // Posted by the program itself.
    CLOSE_POSTED = 0,
    CLOSE_BOX = 1,
    CLOSE_BY_ALT_F4 = 2,
    // The video system's quit event: the session, or the last window closed.
    CLOSE_BY_QUIT_EVENT = 3,
    // A stop signal or a lost display or window (StopRequest).
    CLOSE_BY_STOP_REQUEST = 4,
};

// The origin in words: "the window's close box", "Alt+F4", "the stop signal
// SIGTERM".
inline std::string DescribeCloseOrigin(WPARAM origin)
{
    switch (origin) {
    case CLOSE_BOX: return "the window's close box";
    case CLOSE_BY_ALT_F4: return "Alt+F4";
    case CLOSE_BY_QUIT_EVENT: return "the video system's quit event";
    case CLOSE_BY_STOP_REQUEST: return DescribeStopCause();
    default: break;
    }
    return "a close message the program posted";
}

} // namespace win32
