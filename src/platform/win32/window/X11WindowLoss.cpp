#include "platform/win32/window/X11WindowLoss.h"

#include "platform/win32/window/StopRequest.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace win32 {

namespace {

constexpr const char* X11_VIDEO_DRIVER = "x11";

struct Watch {
    Display* display = nullptr;
    Window id = 0;
    XErrorHandler previousHandler = nullptr;
    // An error about the window has been seen: it is gone.
    bool lost = false;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

// Every drawing call after the loss fails the same way: one request is enough,
// and the rest are let go until the program has closed. Not every one of them
// names the window: SDL asks for the window's parent, which it then reads as
// none, and places the window within "none". Once the window is gone, any
// error is one of these, and none may end the program before it has saved.
int OnXError(Display* display, XErrorEvent* event)
{
    Watch& watch = TheWatch();
    if (watch.id != 0 && (watch.lost || event->resourceid == watch.id)) {
        watch.lost = true;
        RequestStop(StopCause::LOST_WINDOW);
        return 0;
    }
    return watch.previousHandler ? watch.previousHandler(display, event) : 0;
}

} // namespace

void WatchForWindowLoss(WindowHandle window)
{
    Watch& watch = TheWatch();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || watch.id != 0 || !driver || std::strcmp(driver, X11_VIDEO_DRIVER) != 0)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    watch.display = info.info.x11.display;
    watch.id = info.info.x11.window;
    watch.previousHandler = XSetErrorHandler(OnXError);
}

void StopWatchingForWindowLoss()
{
    Watch& watch = TheWatch();
    if (watch.id == 0)
        return;
    XSync(watch.display, False);
    XSetErrorHandler(watch.previousHandler);
    watch = Watch();
}

} // namespace win32
