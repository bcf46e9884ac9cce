#include "platform/win32/window/X11DisplayLoss.h"

#include "platform/win32/window/StopRequest.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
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
    RequestStop(StopCause::LOST_DISPLAY);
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

// What XGetGeometry last answered for a drawable of a display.
struct Geometry {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
};
using GeometryKey = std::pair<Display*, Drawable>;

std::mutex geometryLock;
std::map<GeometryKey, Geometry>& KnownGeometries()
{
    static auto* known = new std::map<GeometryKey, Geometry>;
    return *known;
}

} // namespace

} // namespace win32

// Mesa's software rasterizer reads its window's size with XGetGeometry at the
// first use of the window after each swap, and takes the answer whether the
// call succeeded or not: on a connection that has just died it takes whatever
// its stack held, makes the window's buffers for that size, and its worker
// threads write past them. The device keeps from the driver once it knows
// the display has gone, but the driver's own call may be the one that meets
// the loss. The program's own XGetGeometry, exported from the program so that
// the driver finds it before Xlib's, answers a failed call with the geometry
// the drawable last had (zeros for one never seen): to the driver, a window
// whose display has gone keeps its size.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    using Entry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static const Entry xlib = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    win32::Geometry answer;
    Status status = xlib ? xlib(display, drawable, &answer.root, &answer.x, &answer.y, &answer.width, &answer.height,
                                &answer.border, &answer.depth)
                         : 0;
    {
        std::lock_guard<std::mutex> lock(win32::geometryLock);
        auto& known = win32::KnownGeometries();
        if (status) {
            known[{display, drawable}] = answer;
        } else {
            auto found = known.find({display, drawable});
            answer = found != known.end() ? found->second : win32::Geometry{};
        }
    }
    *root = answer.root;
    *x = answer.x;
    *y = answer.y;
    *width = answer.width;
    *height = answer.height;
    *border = answer.border;
    *depth = answer.depth;
    return status;
}

namespace win32 {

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
    // display stays open after its window when a process holds it. A request
    // written to a connection the server has closed raises SIGPIPE, whose
    // default ends the process at once (a loss found by the look at the
    // connection leaves Xlib to write its next request): ignored, the write
    // fails and Xlib takes the loss as it takes one it reads. Processes the
    // program starts get the default back.
    static bool installed = (XSetIOErrorHandler(OnIOError), std::signal(SIGPIPE, SIG_IGN), true);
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
