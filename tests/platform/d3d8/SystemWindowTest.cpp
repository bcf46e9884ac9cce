// The window carries an OpenGL context, so its tests run with the drawing tests.
#include "platform/win32/window/SystemWindow.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// ASSERT_TRUE ends the test if no window could be made, since the later checks need one.
TEST(SystemWindow, WindowIsEightHundredBySixHundredAndCanCoverTheDesktop)
{
    win32::SystemWindow window;
    EXPECT_FALSE(window.IsCreated());
    ASSERT_TRUE(window.Create("test", false)) << window.GetLastError();
    int w = 0, h = 0;
    window.GetSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(window.IsFullScreen());
    window.SetFullScreen(true);
    EXPECT_TRUE(window.IsFullScreen());
    window.SetFullScreen(false);
    // Coming back from full screen must restore the windowed size as well as the flag.
    window.GetSize(w, h);
    EXPECT_EQ(w, 800);
    window.Destroy();
    EXPECT_FALSE(window.IsCreated());
}

TEST(SystemWindow, DisplayResolutionCanBeStoodInFor)
{
    // Starting at -1 means the positive sizes checked below must come from the successful query.
    int w = -1, h = -1;
    EXPECT_FALSE(win32::GetDisplayResolution(nullptr, w, h));
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create("test", false)) << window.GetLastError();
    ASSERT_TRUE(win32::GetDisplayResolution(window.GetHandle(), w, h));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    win32::OverrideDisplayResolution(1920, 1080);
    ASSERT_TRUE(win32::GetDisplayResolution(window.GetHandle(), w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // The override is set through a free function rather than the window, so 1920 by 1080 could
    // otherwise carry over to later tests in this process.
    win32::OverrideDisplayResolution(0, 0);
}

} // namespace CZ_TEST_FILE
