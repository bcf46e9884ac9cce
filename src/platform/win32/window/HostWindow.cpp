#include "platform/win32/window/HostWindow.h"

#include "platform/win32/window/HostWindowWatch.h"
#include "platform/win32/window/StopRequest.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace win32 {

namespace {

constexpr std::uint64_t LARGEST_WINDOW_ID = 0xFFFFFFFFu;
constexpr std::size_t MOST_WINDOW_ID_DIGITS = 10;
constexpr int DECIMAL = 10, HEXADECIMAL = 16;

// The one host window (a desktop's screensaver hands over one) and the X
// error handler that was there before ours.
struct Host {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    Window id = 0;
    bool lost = false;
    XErrorHandler previousHandler = nullptr;
};

Host& TheHost()
{
    static Host host;
    return host;
}

// The host destroys its window when it is done with it, sometimes before the
// signal to stop arrives; Xlib's default would end the process at the next
// frame with the store unsaved. An error about the host's window ends the
// program through its normal exit instead; every other error goes on.
int OnXError(Display* display, XErrorEvent* event)
{
    Host& host = TheHost();
    if (host.id != 0 && event->resourceid == host.id) {
        host.lost = true;
        // While it is being attached, the attaching fails instead.
        if (host.window)
            RequestStop(StopCause::LOST_HOST_WINDOW);
        return 0;
    }
    // While it is being attached, the video system makes a trial OpenGL
    // context of its own. When the graphics driver could not load (no memory
    // left to map it), the server refuses that context, and Xlib's default
    // would end the process with the X library's lines alone: the device's
    // own context fails after it, with its reason said in words.
    if (!host.window)
        return 0;
    return host.previousHandler ? host.previousHandler(display, event) : 0;
}

} // namespace

bool ParseHostWindowId(const std::string& text, unsigned long& id)
{
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > MOST_WINDOW_ID_DIGITS)
        return false;
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + DECIMAL;
        else
            return false;
        value = value * (hex ? HEXADECIMAL : DECIMAL) + std::uint64_t(digit);
        if (value > LARGEST_WINDOW_ID)
            return false;
    }
    if (value == 0)
        return false;
    id = static_cast<unsigned long>(value);
    return true;
}

bool GetHostWindowId(unsigned long& id)
{
    const char* text = std::getenv(HOST_WINDOW_VARIABLE);
    return text != nullptr && ParseHostWindowId(text, id);
}

WindowHandle AttachHostWindow(unsigned long id, std::string& error)
{
    Host& host = TheHost();
    if (host.window) {
        error = "the host's window is in use already";
        return nullptr;
    }
    // A window id that names no window is an X error inside SDL: ours must
    // be in place first, or Xlib's default ends the process there.
    host.id = id;
    host.lost = false;
    host.previousHandler = XSetErrorHandler(OnXError);
    // Foreign windows take an OpenGL context only when asked for beforehand.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window)
        error = std::string("cannot draw in the host's window: ") + SDL_GetError();
    else if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        error = "the host's window is not an X window";
    else
        XSync(info.info.x11.display, False);
    if (window && error.empty() && host.lost)
        error = "the host's window does not exist";
    // A window that was there has been taken away: the host is done with the
    // program, which is a stop, not a failure to report.
    if (!error.empty() && host.lost && WasHostWindowSeen(id))
        RequestStop(StopCause::LOST_HOST_WINDOW);
    if (!error.empty()) {
        if (window)
            SDL_DestroyWindow(window);
        XSetErrorHandler(host.previousHandler);
        host = Host();
        return nullptr;
    }
    host.window = window;
    host.display = info.info.x11.display;
    return window;
}

void DetachHostWindow(WindowHandle window)
{
    Host& host = TheHost();
    if (!window || window != host.window)
        return;
    // What is still queued about the window is dealt with while ours is in place.
    XSync(host.display, False);
    XSetErrorHandler(host.previousHandler);
    // The host's window stays: SDL forgets a foreign window without destroying it.
    SDL_DestroyWindow(host.window);
    host = Host();
}

bool IsHostWindow(WindowHandle window) { return window != nullptr && window == TheHost().window; }

bool GetHostWindowSize(WindowHandle window, int& width, int& height)
{
    Host& host = TheHost();
    if (!IsHostWindow(window) || host.lost)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(host.display, host.id, &attributes) || host.lost)
        return false;
    width = attributes.width;
    height = attributes.height;
    return width > 0 && height > 0;
}

} // namespace win32
