#include "platform/win32/MessageBox.h"

#include "platform/win32/HostWindow.h"
#include "platform/win32/StopRequest.h"

#include <SDL.h>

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

int ShowSystemMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned type)
{
    if (CanAnswerMessageBox()) {
        AnswerWait wait;
        Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), static_cast<SDL_Window*>(owner)) == 0)
            return ID_OK;
    }
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return ID_OK;
}

} // namespace win32
