#include "platform/win32/window/X11WindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace win32 {

namespace {

constexpr const char* X11_VIDEO_DRIVER = "x11";

} // namespace

bool GetX11WindowSize(WindowHandle window, int& width, int& height)
{
    // Asked of another video system, SDL would set an error that a later
    // report could take for its own.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, X11_VIDEO_DRIVER) != 0)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return width > 0 && height > 0;
}

} // namespace win32
