#include "platform/win32/messagebox/MessageBox.h"

#include "platform/win32/window/HostWindow.h"
#include "platform/win32/messagebox/MessageBoxProcess.h"
#include "platform/win32/window/StopRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32 {

bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool CanAnswerMessageBox()
{
    // A screensaver host covers the screen with its own window and takes the
    // input itself: a box would sit unseen behind it, waiting for ever. Its
    // variable counts even when it names no usable window.
    const char* host = std::getenv(HOST_WINDOW_VARIABLE);
    return HasDisplay() && !(host && *host);
}

int ShowSystemMessageBox(WindowHandle, const std::string& text, const std::string& caption, unsigned type)
{
    // Said on standard error as well: a box can be closed unread, and a
    // program started from a terminal or by a desktop has its output logged.
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    // A box's own process says its failures on standard error only, and so
    // does a program that is ending on a stop signal or a lost display.
    if (CanAnswerMessageBox() && !IsBoxProcess() && !IsEnding()) {
        AnswerWait wait;
        ShowBoxInOwnProcess(text, caption, (type & MB_ICONERROR) != 0);
    }
    return ID_OK;
}

} // namespace win32
