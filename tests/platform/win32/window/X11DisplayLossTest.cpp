// The window's X connection cut while the graphics driver is the one to ask
// about the window next: Mesa's software rasterizer reads the window's size
// with XGetGeometry and uses the answer without looking whether the call
// failed, so a failed call must still answer a size, the window's last.
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/window/X11DisplayLoss.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
// Last: Xlib's macros would break the names above.
#include <SDL.h>
#include <SDL_syswm.h>

namespace CZ_TEST_FILE {

namespace {

constexpr const char* TITLE = "display lost under the driver";
// A child stuck on the display ends by the alarm's signal, and the test fails
// then, in seconds, instead of at the test runner's limit.
constexpr unsigned CHILD_SECONDS = 20;
// What the outputs hold before the call: a driver's uninitialised stack.
constexpr unsigned STACK_GARBAGE = 0xBEBEBEBEu;

// How the child ends: each failure its own code.
constexpr int ANSWERED_THE_LAST_SIZE = 0;
constexpr int NO_WINDOW = 2;
constexpr int NO_SIZE_BEFORE = 3;
constexpr int CALL_SUCCEEDED = 4;
constexpr int GARBAGE_SIZE = 5;
constexpr int LOSS_NOT_TAKEN = 6;

using GeometryEntry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

// Opens the program's window, asks its size as the driver does (through the
// entry point a library finds by name), has the server cut the window's
// connection as xkill does, and asks again; ends the process with how that went.
[[noreturn]] void CutTheConnectionAndAskTheSize(const std::string& display)
{
    alarm(CHILD_SECONDS);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    win32::SystemWindow window;
    if (!window.Create(TITLE, false))
        _exit(NO_WINDOW);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.GetHandle()), &info))
        _exit(NO_WINDOW);
    Display* connection = info.info.x11.display;
    Window id = info.info.x11.window;
    // The driver is a library loaded later: the name leads it to the first
    // definition in the process, as here.
    auto asked = reinterpret_cast<GeometryEntry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
    if (asked == nullptr)
        _exit(NO_WINDOW);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!asked(connection, id, &root, &x, &y, &width, &height, &border, &depth) || width == 0 || height == 0)
        _exit(NO_SIZE_BEFORE);
    Display* other = XOpenDisplay(display.c_str());
    if (!other)
        _exit(NO_WINDOW);
    XKillClient(other, id);
    XSync(other, False);
    unsigned lostWidth = STACK_GARBAGE, lostHeight = STACK_GARBAGE;
    if (asked(connection, id, &root, &x, &y, &lostWidth, &lostHeight, &border, &depth))
        _exit(CALL_SUCCEEDED);
    if (lostWidth != width || lostHeight != height)
        _exit(GARBAGE_SIZE);
    if (!win32::IsDisplayLost() || !win32::TakeStopRequest())
        _exit(LOSS_NOT_TAKEN);
    // Straight out: the window's display is gone, and the video library's
    // memory is not this test's to check.
    _exit(ANSWERED_THE_LAST_SIZE);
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
