#include "game/app/ProgramFixture.h"

// Last: Xlib's macros would break the names above.
#include "support/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace CZ_TEST_FILE {

namespace {

// The program on a private X server, as on a desktop, in its own window.
class KeyPressExitTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!server.Available())
            GTEST_SKIP() << "Xvfb cannot start here";
    }

    XvfbServer server;
};

constexpr auto KEY_REPEAT = std::chrono::milliseconds(500);

} // namespace

// A user ends the screensaver with a key: exit code 0, the store kept, and with
// the leak check on nothing the program held is left over at its end.
TEST_F(KeyPressExitTest, AKeyPressEndsTheScreensaverWithNothingLeftOver)
{
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    // Without a window manager the keys go to the window under the pointer.
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, 400, 300);
    XSync(display, False);
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start({"0", "0", "false", "false", "false", "24"}, {"DISPLAY=" + server.Display()});
    int presses = 0;
    auto lastPress = std::chrono::steady_clock::now();
    // A key that came before the window took input is pressed again.
    Outcome outcome = Finish(child, 120s, [&] {
        if (CountOf(Log(), STARTED) > startedBefore && std::chrono::steady_clock::now() - lastPress > KEY_REPEAT) {
            KeyCode space = XKeysymToKeycode(display, XK_space);
            XTestFakeKeyEvent(display, space, True, 0);
            XTestFakeKeyEvent(display, space, False, 0);
            XSync(display, False);
            lastPress = std::chrono::steady_clock::now();
            ++presses;
        }
    });
    XCloseDisplay(display);
    EXPECT_GT(presses, 0);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_NE(TempDir::Read(folder.File("base/Storage.xml")).find("Storage"), std::string::npos);
}

} // namespace CZ_TEST_FILE
