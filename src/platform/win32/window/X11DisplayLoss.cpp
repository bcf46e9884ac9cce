#include "platform/win32/window/X11DisplayLoss.h"

#include "platform/win32/window/StopRequest.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace win32 {

namespace {

constexpr const char* X11_VIDEO_DRIVER = "x11";
// A connection lost before the program had a window to close, or one that
// was never the window's: there is nothing to save yet, and no window for a
// stop to close.
constexpr int UNWATCHED_LOSS_EXIT_CODE = 1;
constexpr char UNWATCHED_LOSS[] = "The connection to the X display was lost\n";

std::atomic<Display*> watchedDisplay{nullptr};
std::atomic<bool> displayLost{false};
std::atomic<void (*)()> lossListener{nullptr};

void TakeLoss()
{
    bool first = !displayLost.exchange(true);
    if (first)
        if (void (*listener)() = lossListener.load())
            listener();
    RequestStop();
}

// Whether the server has closed the connection: the end of its stream is
// read, without taking anything from it, and nothing is sent.
bool ConnectionClosed(int connection)
{
    pollfd entry{connection, POLLIN, 0};
    if (poll(&entry, 1, 0) <= 0)
        return false;
    if (entry.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    char next = 0;
    ssize_t got = recv(connection, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Xlib calls this first on a loss, for any connection of the process; if it
// returns, the connection's own exit handler comes next. Xlib's default
// would end the process here, with exit().
int OnIOError(Display* display)
{
    if (display == nullptr || display != watchedDisplay.load()) {
        // Not the window's display: ending at once is all that is safe;
        // exit() would destroy the static objects under the live ones.
        ssize_t written = write(STDERR_FILENO, UNWATCHED_LOSS, sizeof UNWATCHED_LOSS - 1);
        static_cast<void>(written);
        _exit(UNWATCHED_LOSS_EXIT_CODE);
    }
    TakeLoss();
    return 0;
}

// Returning marks the connection dead for good: Xlib's calls on it come back
// at once from then on, and so the program gets to its next message.
void OnIOErrorExit(Display*, void*) {}

} // namespace

void WatchForDisplayLoss(WindowHandle window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, X11_VIDEO_DRIVER) != 0)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (display == watchedDisplay.load())
        return;
    // One handler for the whole process, kept for good: the video system's
    // display stays open after its window when a process holds it.
    static bool installed = (XSetIOErrorHandler(OnIOError), true);
    static_cast<void>(installed);
    XSetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
    displayLost = false;
    watchedDisplay = display;
}

void StopWatchingForDisplayLoss()
{
    // The display is closed once the video system has ended; a new one may
    // come at the same address.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return;
    watchedDisplay = nullptr;
    displayLost = false;
}

bool IsDisplayLost() { return displayLost.load(); }

bool CheckForDisplayLoss()
{
    Display* display = watchedDisplay.load();
    if (display != nullptr && !displayLost.load() && ConnectionClosed(ConnectionNumber(display)))
        TakeLoss();
    return displayLost.load();
}

void SetDisplayLossListener(void (*listener)()) { lossListener = listener; }

} // namespace win32
