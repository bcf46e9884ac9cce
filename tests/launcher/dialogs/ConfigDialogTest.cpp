#include "launcher/ConfigDialog.h"
#include "launcher/ConfigDialogLogic.h"
#include "launcher/ShippedResources.h"
#include "platform/gtk/DialogBox.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace launcher;
using gtkui::DialogBox;

// Fontconfig keeps its caches to the end of the process on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// The launcher's state as it is at start with the shipped texts and an empty registry.
LauncherState ShippedState()
{
    LauncherState state;
    state.config.ParseConfigResource(ShippedResource("def_settings.txt"));
    state.texts.Load(ShippedResource("ui_texts.txt"));
    state.defaultSettings = ShippedDefaults();
    state.currentSettings = state.startSettings = state.defaultSettings;
    return state;
}

} // namespace

// The real dialogs on a private X server, driven as a user would drive them.
TEST(ConfigDialogTest, SettingsAndAboutDialogsOnADisplay)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    ScopedEnv display("DISPLAY", server.Display().c_str());
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv accessibility("NO_AT_BRIDGE", "1");
    ASSERT_TRUE(gtkui::InitializeDialogs());

    LauncherState state = ShippedState();
    std::vector<std::string> aboutLabels;
    std::string aboutCaption;
    int result = ShowConfigDialog(
        state, 0,
        [&](DialogBox& dialog) {
            EXPECT_EQ(dialog.Caption(), "Kestrune 3D Screensaver Configuration");
            EXPECT_EQ(dialog.GetText(ID_ABOUT), "About...");
            EXPECT_EQ(dialog.GetText(ID_ENABLE_ENV), "Enable Sounds");
            EXPECT_EQ(dialog.GetPosition(ID_MUSIC_TRACKBAR), 45);
            EXPECT_TRUE(dialog.IsChecked(ID_12H));
            EXPECT_TRUE(dialog.IsChecked(ID_SHOW_TIME));

            dialog.Click(ID_ENABLE_MUSIC);
            EXPECT_FALSE(dialog.IsEnabled(ID_MUSIC_TRACKBAR));
            EXPECT_FALSE(dialog.IsEnabled(ID_MUSIC_LABEL));
            dialog.Click(ID_24H);
            EXPECT_TRUE(dialog.IsChecked(ID_24H));
            EXPECT_FALSE(dialog.IsChecked(ID_12H));
            dialog.Click(ID_SHOW_TIME);
            EXPECT_FALSE(dialog.IsEnabled(ID_24H));
            dialog.MoveTrackbar(ID_ENV_TRACKBAR, 30);
            EXPECT_EQ(state.currentSettings.envVolume, 30);

            dialog.Click(ID_ABOUT);
            dialog.Click(IDOK);
        },
        [&](DialogBox& about) {
            aboutCaption = about.Caption();
            for (int id = 1039; id <= 1045; ++id)
                aboutLabels.push_back(about.GetText(id));
            about.Click(IDOK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(state.currentSettings.enableMusic);
    EXPECT_TRUE(state.currentSettings.clock24h);
    EXPECT_FALSE(state.currentSettings.showTime);
    EXPECT_EQ(state.currentSettings.envVolume, 30);
    EXPECT_EQ(aboutCaption, "About");
    ASSERT_EQ(aboutLabels.size(), 7u);
    EXPECT_EQ(aboutLabels[0], "Kestrune 3D Screensaver");
    EXPECT_EQ(aboutLabels[1], "");

    // Cancel brings back what the dialog opened with; the close box keeps edits.
    LauncherState cancelled = ShippedState();
    result = ShowConfigDialog(cancelled, 0, [](DialogBox& dialog) {
        dialog.Click(ID_SHOW_FPS);
        dialog.Click(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(cancelled.currentSettings, cancelled.startSettings);

    LauncherState closed = ShippedState();
    result = ShowConfigDialog(closed, 0, [](DialogBox& dialog) {
        dialog.Click(ID_SHOW_FPS);
        dialog.PressCloseBox();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(closed.currentSettings.showFps);
}
