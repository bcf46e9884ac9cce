#include "platform/win32/window/X11Screen.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace win32 {

namespace {

// Asked about a window that does not exist, the server answers with an error,
// which Xlib's default handler would end the process for: the window is then
// taken as being on the display's own screen, and attaching it says why not.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The screen of the window, or -1 when it cannot be told.
int ScreenOfWindow(Display* display, unsigned long window)
{
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes{};
    Status found = XGetWindowAttributes(display, Window(window), &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found && attributes.screen ? XScreenNumberOfScreen(attributes.screen) : -1;
}

// "host:number.screen" with the screen given ("host:number" names screen 0).
std::string DisplayOnScreen(const std::string& name, int screen)
{
    std::size_t colon = name.rfind(':');
    std::size_t dot = colon == std::string::npos ? std::string::npos : name.find('.', colon);
    return name.substr(0, dot) + "." + std::to_string(screen);
}

} // namespace

X11Screen::X11Screen(unsigned long hostWindow)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return;
    Display* display = XOpenDisplay(name);
    _display = display;
    // One screen: nothing to choose, and the video system keeps every monitor
    // it finds on it.
    if (!display || ScreenCount(display) < 2) {
        SDL_ResetHint(SDL_HINT_VIDEO_X11_XRANDR);
        return;
    }
    int screen = DefaultScreen(display);
    int hostScreen = hostWindow != 0 ? ScreenOfWindow(display, hostWindow) : -1;
    if (hostScreen >= 0 && hostScreen != screen)
        setenv("DISPLAY", DisplayOnScreen(name, hostScreen).c_str(), 1);
    // Without its monitor extension the video system knows the display's own
    // screen alone; with it, it lists every screen's monitors, the first
    // screen's first, and takes a window for being on the first that holds its
    // place: all screens start at (0, 0).
    SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

X11Screen::~X11Screen()
{
    if (_display)
        XCloseDisplay(static_cast<Display*>(_display));
}

} // namespace win32
