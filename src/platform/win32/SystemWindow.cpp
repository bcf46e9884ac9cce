#include "platform/win32/SystemWindow.h"

#include "platform/win32/HostWindow.h"
#include "platform/win32/SystemCursor.h"
#include "platform/win32/X11WindowSize.h"

#include <SDL.h>

namespace win32 {

namespace {

int overrideWidth = 0;
int overrideHeight = 0;

SDL_Window* AsSdl(WindowHandle window) { return static_cast<SDL_Window*>(window); }

// A host's window is an X window: the video system must be X's, unless the
// environment names a driver itself.
constexpr const char* HOST_VIDEO_DRIVER = "x11";

} // namespace

SystemWindow::~SystemWindow() { Destroy(); }

bool SystemWindow::Create(const std::string& title, bool fullScreen)
{
    Destroy();
    unsigned long hostId = 0;
    bool hosted = GetHostWindowId(hostId);
    if (hosted)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, HOST_VIDEO_DRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _lastError = SDL_GetError();
        return false;
    }
    _videoStarted = true;
    if (hosted) {
        _window = AttachHostWindow(hostId, _lastError);
        if (!_window)
            Destroy();
        return _window != nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          WINDOWED_WIDTH, WINDOWED_HEIGHT, flags);
    if (!window) {
        _lastError = SDL_GetError();
        Destroy();
        return false;
    }
    _window = window;
    return true;
}

void SystemWindow::Destroy()
{
    if (IsHostWindow(_window)) {
        DetachHostWindow(_window);
        _window = nullptr;
    } else if (_window) {
        SDL_DestroyWindow(AsSdl(_window));
        _window = nullptr;
    }
    if (_videoStarted) {
        ReleaseSystemCursors();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
}

void SystemWindow::SetFullScreen(bool fullScreen) { SetWindowFullScreen(_window, fullScreen); }

// The render device may have changed the mode along with its back buffer.
bool SystemWindow::IsFullScreen() const { return IsWindowFullScreen(_window); }

void SystemWindow::GetSize(int& width, int& height) const
{
    width = height = 0;
    GetWindowClientSize(_window, width, height);
}

bool GetWindowClientSize(WindowHandle window, int& width, int& height)
{
    if (!window)
        return false;
    if (IsHostWindow(window) && GetHostWindowSize(window, width, height))
        return true;
    SDL_GetWindowSize(AsSdl(window), &width, &height);
    return true;
}

bool GetDrawableSize(WindowHandle window, int& width, int& height)
{
    if (!window)
        return false;
    if (IsHostWindow(window) && GetHostWindowSize(window, width, height))
        return true;
    // A full-screen window that stayed smaller than the desktop (nothing on the
    // X server to enlarge it) would get the frame at the desktop's size,
    // cropped to its corner: the frame goes to the size the window has.
    if (GetX11WindowSize(window, width, height))
        return true;
    SDL_GL_GetDrawableSize(AsSdl(window), &width, &height);
    return true;
}

void SetWindowFullScreen(WindowHandle window, bool fullScreen)
{
    // A host's window keeps the size and place its host gives it.
    if (!window || IsHostWindow(window))
        return;
    SDL_SetWindowFullscreen(AsSdl(window), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Not every video driver gives the window its old size back.
    if (!fullScreen)
        SDL_SetWindowSize(AsSdl(window), SystemWindow::WINDOWED_WIDTH, SystemWindow::WINDOWED_HEIGHT);
}

bool IsWindowFullScreen(WindowHandle window)
{
    if (!window)
        return false;
    // The host's window is the whole of what the program shows: its screen.
    if (IsHostWindow(window))
        return true;
    return (SDL_GetWindowFlags(AsSdl(window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool GetDisplayResolution(WindowHandle window, int& width, int& height)
{
    if (!window)
        return false;
    // The scene fills the host's window as it would a desktop of that size.
    if (IsHostWindow(window))
        return GetHostWindowSize(window, width, height);
    if (overrideWidth > 0 && overrideHeight > 0) {
        width = overrideWidth;
        height = overrideHeight;
        return true;
    }
    int display = SDL_GetWindowDisplayIndex(AsSdl(window));
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool HoldVideoSystem()
{
    static bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    return held;
}

bool GetDesktopSize(int& width, int& height)
{
    if (overrideWidth > 0 && overrideHeight > 0) {
        width = overrideWidth;
        height = overrideHeight;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_DisplayMode mode;
    bool read = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (read) {
        width = mode.w;
        height = mode.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return read;
}

// The host takes the input of its window: the pointer is never ours there.
bool IsMouseInClientArea(WindowHandle window)
{
    return window != nullptr && !IsHostWindow(window) && SDL_GetMouseFocus() == AsSdl(window);
}

void ClientToScreen(WindowHandle window, int& x, int& y)
{
    if (!window)
        return;
    int left = 0, top = 0;
    SDL_GetWindowPosition(AsSdl(window), &left, &top);
    x += left;
    y += top;
}

void ActivateWindow(WindowHandle window)
{
    // Showing and raising are the host's business.
    if (!window || IsHostWindow(window))
        return;
    SDL_ShowWindow(AsSdl(window));
    SDL_RaiseWindow(AsSdl(window));
}

void OverrideDisplayResolution(int width, int height)
{
    overrideWidth = width;
    overrideHeight = height;
}

} // namespace win32
