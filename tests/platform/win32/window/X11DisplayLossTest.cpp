// A window's X connection cut while the graphics driver is the one to ask
// about the window next: Mesa's software rasterizer reads the window's size
// with XGetGeometry and uses the answer without looking whether the call
// failed, so a failed call must still answer a size, the window's last.
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
// Last: Xlib's macros would break the names above.
#include <X11/Xlib.h>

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

} // namespace

TEST(X11DisplayLoss, AWindowSizeAskedOfALostDisplayIsTheLastOneKnown)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    EXPECT_EXIT(CutTheConnectionAndAskTheSize(server.Display()), ::testing::ExitedWithCode(ANSWERED_THE_LAST_SIZE), "");
}

} // namespace CZ_TEST_FILE
