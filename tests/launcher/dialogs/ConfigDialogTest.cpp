#include "launcher/ConfigDialog.h"
#include "launcher/ConfigDialogLogic.h"
#include "launcher/ShippedResources.h"
#include "platform/gtk/DialogBox.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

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

// GTK connects to one display for the whole process: the tests share one server.
class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static XvfbServer server;
        if (!server.Available())
            GTEST_SKIP() << "Xvfb is not installed";
        static ScopedEnv display("DISPLAY", server.Display().c_str());
        static ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        static ScopedEnv accessibility("NO_AT_BRIDGE", "1");
        ASSERT_TRUE(gtkui::InitializeDialogs());
    }
};

using Area = DialogBox::Area;

bool Inside(const Area& inner, const Area& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string Describe(const Area& area)
{
    return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
           std::to_string(area.y);
}

struct FrameMembers {
    int frame;
    std::vector<int> members;
};

// What a user would see as broken: a control outside the window or its
// frame, or one given less width than its text needs (a cut text).
void ExpectLaidOut(DialogBox& dialog, const std::vector<FrameMembers>& frames, const std::string& what)
{
    Area window = dialog.WindowArea();
    for (int id : dialog.ControlIds()) {
        Area area = dialog.ControlArea(id);
        EXPECT_TRUE(Inside(area, window))
            << what << ": control " << id << " at " << Describe(area) << " outside the window " << Describe(window);
        EXPECT_GE(area.width, dialog.NeededWidth(id))
            << what << ": control " << id << " \"" << dialog.GetText(id) << "\" is cut";
    }
    for (const FrameMembers& frame : frames) {
        Area outer = dialog.ControlArea(frame.frame);
        for (int id : frame.members)
            EXPECT_TRUE(Inside(dialog.ControlArea(id), outer))
                << what << ": control " << id << " at " << Describe(dialog.ControlArea(id)) << " outside its frame "
                << Describe(outer);
    }
}

// The size a PNG file's header gives.
Area PngSize(const std::string& file)
{
    std::string bytes = TempDir::Read(file);
    auto big = [&](std::size_t at) {
        return int((unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                   (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3]);
    };
    constexpr std::size_t WIDTH_AT = 16, HEIGHT_AT = 20;
    Area area;
    if (bytes.size() > HEIGHT_AT + 4 && bytes.compare(1, 3, "PNG") == 0) {
        area.width = big(WIDTH_AT);
        area.height = big(HEIGHT_AT);
    }
    return area;
}

} // namespace

// The dialogs at the desktop's font and at a much larger one: nothing is cut
// or stands out of its frame, and no empty band is left above the buttons.
// The pictures are kept for a look in the build's launcher-shots folder.
TEST_F(ConfigDialogTest, TheLayoutFitsEveryTextAtAnyFontSize)
{
    struct Case {
        const char* name;
        const char* font; // null: the desktop's own
    };
    const Case cases[] = {{"default-font", nullptr}, {"large-font", "Sans 16"}};
    const std::vector<FrameMembers> frames = {
        {ID_MISC_GROUP, {ID_SHOW_FPS, ID_SHOW_TIME, ID_12H, ID_24H, ID_EXIT_ON_MOUSE_MOVE}},
        {ID_SOUND_GROUP,
         {ID_MUSIC_LABEL, ID_MUSIC_TRACKBAR, ID_ENABLE_MUSIC, ID_ENV_LABEL, ID_ENV_TRACKBAR, ID_ENABLE_ENV}},
        {ID_PRODUCTS_GROUP, {ID_VISIT_LABEL, ID_VISIT, ID_ABOUT}},
    };
    std::filesystem::create_directories(CZ_LAUNCHER_SHOTS);
    // The pictures show the controls at rest, not halfway through a change.
    gtkui::SetAnimations(false);
    const std::string desktopFont = gtkui::GetDialogFont();
    Area defaultWindow;
    for (const Case& c : cases) {
        gtkui::SetDialogFont(c.font ? c.font : desktopFont);
        LauncherState state = ShippedState();
        state.configPicture = TempDir::Read(CZ_LAUNCHER_ART "/dialog.png");
        state.aboutPicture = TempDir::Read(CZ_LAUNCHER_ART "/about.png");
        ASSERT_FALSE(state.configPicture.empty() || state.aboutPicture.empty());
        const std::string settingsShot = std::string(CZ_LAUNCHER_SHOTS) + "/settings-" + c.name + ".png";
        const std::string aboutShot = std::string(CZ_LAUNCHER_SHOTS) + "/about-" + c.name + ".png";
        Area window, aboutWindow;
        ShowConfigDialog(
            state, 0,
            [&](DialogBox& dialog) {
                window = dialog.WindowArea();
                ExpectLaidOut(dialog, frames, c.name);
                Area products = dialog.ControlArea(ID_PRODUCTS_GROUP), ok = dialog.ControlArea(IDOK);
                EXPECT_LT(ok.y - (products.y + products.height), ok.height)
                    << c.name << ": the gap above OK and Cancel";
                EXPECT_EQ(ok.y, dialog.ControlArea(IDCANCEL).y) << c.name;
                EXPECT_EQ(ok.y, dialog.ControlArea(ID_RESTORE_DEFAULTS).y) << c.name;
                EXPECT_TRUE(dialog.SavePicture(settingsShot));
                dialog.Click(ID_ABOUT);
                dialog.Click(IDCANCEL);
            },
            [&](DialogBox& about) {
                aboutWindow = about.WindowArea();
                ExpectLaidOut(about, {}, std::string(c.name) + " About");
                EXPECT_TRUE(about.SavePicture(aboutShot));
                about.Click(IDOK);
            });
        Area shot = PngSize(settingsShot);
        EXPECT_EQ(shot.width, window.width) << settingsShot;
        EXPECT_EQ(shot.height, window.height) << settingsShot;
        EXPECT_EQ(PngSize(aboutShot).width, aboutWindow.width) << aboutShot;
        if (!c.font) {
            defaultWindow = window;
        } else {
            EXPECT_GT(window.width, defaultWindow.width) << "the larger font takes effect";
        }
    }
    gtkui::SetDialogFont(desktopFont);
}

// The real dialogs on a private X server, driven as a user would drive them.
TEST_F(ConfigDialogTest, SettingsAndAboutDialogsOnADisplay)
{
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

} // namespace CZ_TEST_FILE
