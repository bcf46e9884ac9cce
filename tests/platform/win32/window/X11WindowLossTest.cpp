// A window destroyed from outside while the program still uses it: what X
// says next must end the program through its normal exit, never through
// Xlib's default handler, which ends the process at once.
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/window/SystemWindow.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
// Last: Xlib's macros would break the names above.
#include "support/XTopWindows.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace CZ_TEST_FILE {

namespace {

constexpr const char* TITLE = "window lost from outside";
// A loaded machine may take a while to map the window.
constexpr int MAP_TRIES = 50;
constexpr std::chrono::milliseconds MAP_WAIT{100};
// A child stuck on the display ends by the alarm's signal, and the test fails
// then, in seconds, instead of at the test runner's limit.
constexpr unsigned CHILD_SECONDS = 20;

// How the child that holds the window ends: each failure its own code.
constexpr int SURVIVED_WITH_STOP = 0;
constexpr int NO_WINDOW = 2;
constexpr int NO_STOP_REQUEST = 3;

// Opens the program's window on the display, destroys it from a second
// connection as a window manager would, then asks X about it as SDL does
// next; ends the process with how that went. X errors go to one handler
// for the whole process, whichever connection made the request.
[[noreturn]] void LoseTheWindowAndAskAboutIt(const std::string& display)
{
    alarm(CHILD_SECONDS);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    win32::SystemWindow window;
    if (!window.Create(TITLE, false))
        _exit(NO_WINDOW);
    Window id = 0;
    for (int i = 0; i < MAP_TRIES && id == 0; ++i) {
        XTopWindows::detail::ForEachNamed(display, TITLE,
                                          [&](Display*, Window found, const XWindowAttributes&) { id = found; });
        if (id == 0)
            std::this_thread::sleep_for(MAP_WAIT);
    }
    if (id == 0 || XTopWindows::DestroyNamed(display, TITLE) != 1)
        _exit(NO_WINDOW);
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        _exit(NO_WINDOW);
    // SDL asks for the window's parent, which fails naming the window, then
    // places the window within that parent, read back as none.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, id, &root, &parent, &children, &count);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, parent, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    XSync(x, False);
    // Straight out: the video library's memory is not this test's to check.
    _exit(win32::TakeStopRequest() ? SURVIVED_WITH_STOP : NO_STOP_REQUEST);
}

} // namespace

TEST(X11WindowLoss, EveryErrorAfterTheWindowIsGoneBecomesTheStopRequest)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    EXPECT_EXIT(LoseTheWindowAndAskAboutIt(server.Display()), ::testing::ExitedWithCode(SURVIVED_WITH_STOP), "");
}

} // namespace CZ_TEST_FILE
