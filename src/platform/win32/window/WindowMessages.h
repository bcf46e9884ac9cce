#pragma once
#include "platform/win32/messagebox/MessageBox.h"

#include <cstdint>

// The window messages the program handles, with the values, parameter layouts
// and order the program expects; the platform's own events are turned into
// them by the message queue.
namespace win32 {

using UINT = unsigned;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

enum WindowMessage : UINT {
    WM_NULL = 0x0000,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_GETMINMAXINFO = 0x0024,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    // A typed character as its Unicode code point (wParam), for one that the
    // code page of WM_CHAR has no byte for.
    WM_UNICHAR = 0x0109,
    WM_INITMENU = 0x0116,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MOUSEWHEEL = 0x020A,
};

// WM_ACTIVATE: low word of wParam; the high word is non-zero when minimised.
enum ActivateState : UINT { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SIZE: wParam.
enum SizeType : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// Key-state bits of mouse messages (wParam, low word for the wheel).
enum MouseKeyState : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };
// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

struct MSG {
    WindowHandle hwnd = nullptr;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // When the event behind it happened, on the message clock (GetTickCount):
    // what a press meant is judged at its own moment, not at the frame that
    // happens to take it.
    std::uint32_t time = 0;
};

// WM_GETMINMAXINFO: lParam points at one.
struct POINT {
    int x = 0;
    int y = 0;
};
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

inline unsigned LOWORD(std::uintptr_t value) { return unsigned(value & 0xFFFF); }
inline unsigned HIWORD(std::uintptr_t value) { return unsigned((value >> 16) & 0xFFFF); }
// Coordinates packed in lParam, read back as signed 16-bit numbers.
inline LPARAM MAKELPARAM(int low, int high)
{
    return LPARAM((std::uint32_t(low) & 0xFFFF) | ((std::uint32_t(high) & 0xFFFF) << 16));
}
inline WPARAM MAKEWPARAM(unsigned low, unsigned high) { return WPARAM((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }
inline int GET_X_LPARAM(LPARAM value) { return std::int16_t(value & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM value) { return std::int16_t((value >> 16) & 0xFFFF); }
inline int GET_WHEEL_DELTA_WPARAM(WPARAM value) { return std::int16_t(HIWORD(value)); }

} // namespace win32
