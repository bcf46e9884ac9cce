// A window's X connection cut by the server (as xkill does) while the
// program runs. Mesa's software rasterizer may be the one to ask about the
// window next: it reads the window's size with XGetGeometry and uses the
// answer without looking whether the call failed, so a failed call must still
// answer a size, the window's last. Or the program's own look at the
// connection finds the loss first; and a request Xlib writes just as the
// server closes the connection fails there, which must not end the process.
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/window/X11DisplayLoss.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>
// Last: Xlib's macros would break the names above.
#include "support/XTopWindows.h"

namespace CZ_TEST_FILE {

namespace {

// A child stuck on the display ends by the alarm's signal, and the test fails
// then, in seconds, instead of at the test runner's limit.
constexpr unsigned CHILD_SECONDS = 20;
constexpr unsigned WINDOW_WIDTH = 123, WINDOW_HEIGHT = 45;
// What the outputs hold before the call: a driver's uninitialised stack.
constexpr unsigned STACK_GARBAGE = 0xBEBEBEBEu;

// How the child ends: each failure its own code.
constexpr int ANSWERED_THE_LAST_SIZE = 0;
constexpr int NO_WINDOW = 2;
constexpr int NO_SIZE_BEFORE = 3;
constexpr int CALL_SUCCEEDED = 4;
constexpr int GARBAGE_SIZE = 5;
constexpr int LOSS_NOT_FOUND = 6;
constexpr int SURVIVED_THE_NEXT_REQUEST = 0;

constexpr const char* TITLE = "connection cut under the program";
// A loaded machine may take a while to map the window, and the server to
// close the connection.
constexpr int TRIES = 100;
constexpr std::chrono::milliseconds TRY_WAIT{50};

using GeometryEntry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

// As the program's own handlers do: the loss is noted, and the connection
// stays dead without ending the process.
int KeepGoing(Display*) { return 0; }
void StayDead(Display*, void*) {}

// Opens a window, asks its size as the driver does (through the entry point
// a library finds by name), has the server cut the window's connection as
// xkill does, and asks again; ends the process with how that went.
[[noreturn]] void CutTheConnectionAndAskTheSize(const std::string& display)
{
    alarm(CHILD_SECONDS);
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        _exit(NO_WINDOW);
    XSetIOErrorHandler(KeepGoing);
    XSetIOErrorExitHandler(connection, StayDead, nullptr);
    Window window =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, 0);
    XMapWindow(connection, window);
    XSync(connection, False);
    // The driver is a library loaded later: the name leads it to the first
    // definition in the process, as here.
    auto asked = reinterpret_cast<GeometryEntry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
    if (asked == nullptr)
        _exit(NO_WINDOW);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!asked(connection, window, &root, &x, &y, &width, &height, &border, &depth) || width != WINDOW_WIDTH ||
        height != WINDOW_HEIGHT)
        _exit(NO_SIZE_BEFORE);
    Display* other = XOpenDisplay(display.c_str());
    if (!other)
        _exit(NO_WINDOW);
    XKillClient(other, window);
    XSync(other, False);
    unsigned lostWidth = STACK_GARBAGE, lostHeight = STACK_GARBAGE;
    if (asked(connection, window, &root, &x, &y, &lostWidth, &lostHeight, &border, &depth))
        _exit(CALL_SUCCEEDED);
    _exit(lostWidth == WINDOW_WIDTH && lostHeight == WINDOW_HEIGHT ? ANSWERED_THE_LAST_SIZE : GARBAGE_SIZE);
}

// Opens the program's window, has the server cut its connection, waits for
// the look at the connection to find the loss, then has the video system
// make a request (the window put full screen) and writes, as Xlib's transport
// does when the server closes the connection between its look and its write,
// into a channel whose other end is closed; ends the process with how that
// went, unless a signal ended it.
[[noreturn]] void FindTheLossThenWriteARequest(const std::string& display)
{
    alarm(CHILD_SECONDS);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    win32::SystemWindow window;
    if (!window.Create(TITLE, false))
        _exit(NO_WINDOW);
    int killed = 0;
    for (int i = 0; i < TRIES && killed == 0; ++i) {
        killed = XTopWindows::detail::ForEachNamed(
            display, TITLE, [](Display* x, Window id, const XWindowAttributes&) { XKillClient(x, id); });
        if (killed == 0)
            std::this_thread::sleep_for(TRY_WAIT);
    }
    if (killed != 1)
        _exit(NO_WINDOW);
    bool found = false;
    for (int i = 0; i < TRIES && !found; ++i) {
        found = win32::CheckForDisplayLoss();
        if (!found)
            std::this_thread::sleep_for(TRY_WAIT);
    }
    if (!found || !win32::TakeStopRequest())
        _exit(LOSS_NOT_FOUND);
    window.SetFullScreen(true);
    win32::MSG message;
    win32::PeekMessage(message);
    int ends[2];
    if (pipe(ends) != 0)
        _exit(NO_WINDOW);
    close(ends[0]);
    const char request = 0;
    if (write(ends[1], &request, 1) != -1)
        _exit(NO_WINDOW);
    // Straight out: the video library's memory is not this test's to check.
    _exit(SURVIVED_THE_NEXT_REQUEST);
}

} // namespace

TEST(X11DisplayLoss, ALossFoundByTheLookAtTheConnectionLeavesAFailedWriteToFailOnly)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    EXPECT_EXIT(FindTheLossThenWriteARequest(server.Display()), ::testing::ExitedWithCode(SURVIVED_THE_NEXT_REQUEST),
                "");
}

TEST(X11DisplayLoss, AWindowSizeAskedOfALostDisplayIsTheLastOneKnown)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    EXPECT_EXIT(CutTheConnectionAndAskTheSize(server.Display()), ::testing::ExitedWithCode(ANSWERED_THE_LAST_SIZE), "");
}

} // namespace CZ_TEST_FILE
