#include "platform/win32/messagebox/MessageBox.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>

namespace CZ_TEST_FILE {

namespace {

struct BoxCase {
    const char* what;
    const char* display;
    const char* wayland;
    const char* videoDriver;
    const char* hostWindow;
    bool answerable;
};

} // namespace

// A box is shown only where a person can answer it. Under a screensaver host
// the host's window covers the screen and takes every key and click, so a box
// would wait unseen for ever, whatever the host's variable holds.
TEST(MessageBoxTest, ABoxIsShownOnlyWhereAPersonCanAnswerIt)
{
    const BoxCase cases[] = {
        {"an X display", ":5", nullptr, nullptr, nullptr, true},
        {"a Wayland display", nullptr, "wayland-0", nullptr, nullptr, true},
        {"no display", nullptr, nullptr, nullptr, nullptr, false},
        {"an empty display name", "", nullptr, nullptr, nullptr, false},
        {"drawing offscreen", ":5", nullptr, "offscreen", nullptr, false},
        {"the dummy video driver", ":5", nullptr, "dummy", nullptr, false},
        {"under a host", ":5", nullptr, nullptr, "0x400001", false},
        {"under a host whose id names no window", ":5", nullptr, nullptr, "0x7654321", false},
        {"under a host with a broken id", ":5", nullptr, nullptr, "window", false},
        {"an empty host variable", ":5", nullptr, nullptr, "", true},
    };
    for (const BoxCase& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
        ScopedEnv host("XSCREENSAVER_WINDOW", c.hostWindow);
        EXPECT_EQ(win32::CanAnswerMessageBox(), c.answerable) << c.what;
    }
}

// Where nobody can answer, the text goes to standard error and the call
// comes back at once with OK, even though a display is named.
TEST(MessageBoxTest, UnderAHostTheTextGoesToStandardErrorAtOnce)
{
    ScopedEnv display("DISPLAY", ":5");
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv host("XSCREENSAVER_WINDOW", "0x7654321");
    testing::internal::CaptureStderr();
    auto before = std::chrono::steady_clock::now();
    int result = win32::ShowSystemMessageBox(nullptr, "Cannot create the window", "Error", win32::MB_ICONERROR);
    auto took = std::chrono::steady_clock::now() - before;
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, win32::ID_OK);
    // A box would wait for a click that never comes; a loaded machine may
    // take seconds even to print.
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_EQ(written, "Error\nCannot create the window\n");
}

} // namespace CZ_TEST_FILE
