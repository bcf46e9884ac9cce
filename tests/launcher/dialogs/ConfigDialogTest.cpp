/*
 * Runs the real settings dialog, with its About and message boxes, on a private X server and acts
 * on it as a person would. ShowConfigDialog gets hooks that receive the open box; the tests click,
 * measure and take pictures inside them, and a hook has to end its box so that the call can
 * return. After that the tests compare the outcome, the launcher state and the files left behind.
 * One test looks at the layout, one at the controls and one at the settings file on disk. They
 * share one display connection, while the home folder belongs to a single test.
 */
#include "launcher/ConfigDialog.h"
#include "launcher/ConfigDialogLogic.h"
#include "launcher/SettingsStore.h"
#include "launcher/ShippedResources.h"
#include "platform/gtk/DialogBox.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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
    // Both start out equal because Cancel is checked by comparing the current settings with the
    // start settings.
    state.currentSettings = state.startSettings = state.defaultSettings;
    return state;
}

// GTK connects to one display for the whole process: the tests share one server.
class ConfigDialogTest : public ::testing::Test {
protected:
    // The statics are made by the first test that gets here and last to the end of the process, so
    // the display stays up between tests. The environment has to be set before InitializeDialogs,
    // which is where GTK connects. A Wayland display of the desktop could otherwise be picked
    // instead of the X server, and NO_AT_BRIDGE keeps GTK from starting its accessibility bridge.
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

    // The settings and the launcher's log live in a home of the test's own.
    TempHome home;
    // An XDG_STATE_HOME taken over from the session would lead away from the test's home. The
    // tests' own LauncherState variables are also called state and hide this member.
    ScopedEnv state{"XDG_STATE_HOME", nullptr};
};

// The last hook stays empty here. The test over a settings file needs messageShown as well and
// fills its ConfigDialogHooks field by field.
ConfigDialogHooks Hooks(DialogShown shown, DialogShown aboutShown = {})
{
    return {std::move(shown), std::move(aboutShown), {}};
}

using Area = DialogBox::Area;

// Touching edges count as inside: in an outer area 100 wide at x 0, an inner one at x 60 may be 40
// wide (60 + 40 = 100) but not 41.
bool Inside(const Area& inner, const Area& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Written as width x height + x + y, so an area 80 by 25 at (10, 20) reads "80x25+10+20".
std::string Describe(const Area& area)
{
    return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
           std::to_string(area.y);
}

// A group box by its control id, and the ids of the controls that have to lie within it.
struct FrameMembers {
    int frame;
    std::vector<int> members;
};

// What a user would see as broken: a control outside the window or its
// frame, or one given less width than its text needs (a cut text).
void ExpectLaidOut(DialogBox& dialog, const std::vector<FrameMembers>& frames, const std::string& what)
{
    // The checks are EXPECTs, so one run reports every control that is out of place and not just
    // the first. The areas are compared without conversion, which needs the window and its
    // controls to be given in the same coordinates.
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
    // PNG stores its numbers with the highest byte first: the bytes 00 00 02 80 give 2 * 256 + 128
    // = 640. The casts to unsigned char keep a byte of 0x80 or more from turning negative and
    // spoiling the higher bits.
    std::string bytes = TempDir::Read(file);
    auto big = [&](std::size_t at) {
        return int((unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                   (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3]);
    };
    // The 8 bytes of the signature and the 4 + 4 bytes of the first chunk's length and type come
    // before the width; the height follows 4 bytes later.
    constexpr std::size_t WIDTH_AT = 16, HEIGHT_AT = 20;
    Area area;
    // The comparison starts at byte 1 because the letters PNG follow a first byte that is not
    // text. A file that is too short or of another kind leaves the area as it was constructed.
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
    // The order matters: the first case records the window size that the large font's window is
    // compared with.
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
    // The font is set for the dialogs as a whole and not for one box, so the desktop's own is
    // remembered here and put back after the loop for the tests that follow.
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
        // Filled by the hooks while the boxes are open and compared with the saved pictures after
        // ShowConfigDialog has returned.
        Area window, aboutWindow;
        ShowConfigDialog(state, 0,
                         Hooks(
                             [&](DialogBox& dialog) {
                                 window = dialog.WindowArea();
                                 ExpectLaidOut(dialog, frames, c.name);
                                 Area products = dialog.ControlArea(ID_PRODUCTS_GROUP), ok = dialog.ControlArea(IDOK);
                                 // The gap has to be smaller than a button is high: with the group
                                 // ending at y 360 and OK at 380, 30 high, the gap of 20 passes;
                                 // OK at 390 would fail.
                                 EXPECT_LT(ok.y - (products.y + products.height), ok.height)
                                     << c.name << ": the gap above OK and Cancel";
                                 EXPECT_EQ(ok.y, dialog.ControlArea(IDCANCEL).y) << c.name;
                                 EXPECT_EQ(ok.y, dialog.ControlArea(ID_RESTORE_DEFAULTS).y) << c.name;
                                 EXPECT_TRUE(dialog.SavePicture(settingsShot));
                                 // Opens the About box, whose hook below ends it by its OK. Cancel
                                 // then ends the settings dialog.
                                 dialog.Click(ID_ABOUT);
                                 dialog.Click(IDCANCEL);
                             },
                             [&](DialogBox& about) {
                                 aboutWindow = about.WindowArea();
                                 ExpectLaidOut(about, {}, std::string(c.name) + " About");
                                 EXPECT_TRUE(about.SavePicture(aboutShot));
                                 about.Click(IDOK);
                             }));
        // The picture has to be as large as the window was in the hook, so one that is cut off or
        // missing shows up here.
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
    // Copied out of the About box by its hook, because the box is gone when the checks after the
    // call run.
    std::vector<std::string> aboutLabels;
    std::string aboutCaption;
    ConfigDialogOutcome result =
        ShowConfigDialog(state, 0,
                         Hooks(
                             [&](DialogBox& dialog) {
                                 EXPECT_EQ(dialog.Caption(), "Kestrune 3D Screensaver Configuration");
                                 EXPECT_EQ(dialog.GetText(ID_ABOUT), "About...");
                                 EXPECT_EQ(dialog.GetText(ID_ENABLE_ENV), "Enable Sounds");
                                 // The shipped music volume; the later test finds the same 45 in
                                 // the saved file as 0000002d.
                                 EXPECT_EQ(dialog.GetPosition(ID_MUSIC_TRACKBAR), 45);
                                 EXPECT_TRUE(dialog.IsChecked(ID_12H));
                                 EXPECT_TRUE(dialog.IsChecked(ID_SHOW_TIME));

                                 // The shipped settings have music on, so one click switches it
                                 // off, and the trackbar and its label have to go grey with it.
                                 dialog.Click(ID_ENABLE_MUSIC);
                                 EXPECT_FALSE(dialog.IsEnabled(ID_MUSIC_TRACKBAR));
                                 EXPECT_FALSE(dialog.IsEnabled(ID_MUSIC_LABEL));
                                 // The two clock styles exclude each other: choosing one takes the
                                 // mark from the other.
                                 dialog.Click(ID_24H);
                                 EXPECT_TRUE(dialog.IsChecked(ID_24H));
                                 EXPECT_FALSE(dialog.IsChecked(ID_12H));
                                 // Hiding the time only disables the choice of style. The choice
                                 // itself is kept, as the check of clock24h after the call shows.
                                 dialog.Click(ID_SHOW_TIME);
                                 EXPECT_FALSE(dialog.IsEnabled(ID_24H));
                                 dialog.MoveTrackbar(ID_ENV_TRACKBAR, 30);
                                 // The move reaches the launcher's state at once, while the dialog
                                 // is still open, and not only when OK is pressed.
                                 EXPECT_EQ(state.currentSettings.envVolume, 30);

                                 dialog.Click(ID_ABOUT);
                                 dialog.Click(IDOK);
                             },
                             [&](DialogBox& about) {
                                 aboutCaption = about.Caption();
                                 // The seven ids in a row are the labels of the About text, from
                                 // top to bottom.
                                 for (int id = 1039; id <= 1045; ++id)
                                     aboutLabels.push_back(about.GetText(id));
                                 about.Click(IDOK);
                             }));
    EXPECT_EQ(result, ConfigDialogOutcome::Saved);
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
    // Starts from the shipped settings again, so what the first dialog changed plays no part. The
    // click makes a difference that Cancel has to undo; without it the comparison below would
    // prove nothing.
    result = ShowConfigDialog(cancelled, 0, Hooks([](DialogBox& dialog) {
                                  dialog.Click(ID_SHOW_FPS);
                                  dialog.Click(IDCANCEL);
                              }));
    EXPECT_EQ(result, ConfigDialogOutcome::Cancelled);
    EXPECT_EQ(cancelled.currentSettings, cancelled.startSettings);

    LauncherState closed = ShippedState();
    result = ShowConfigDialog(closed, 0, Hooks([](DialogBox& dialog) {
                                  dialog.Click(ID_SHOW_FPS);
                                  EXPECT_TRUE(dialog.PressCloseBox());
                              }));
    EXPECT_EQ(result, ConfigDialogOutcome::Saved);
    EXPECT_TRUE(closed.currentSettings.showFps);
}

} // namespace CZ_TEST_FILE

namespace CZ_TEST_FILE {

namespace {

// This has to stay above the strings built from it: globals of one source file are constructed in
// the order they are written, and a later KEY_LINE would not exist yet when they are joined.
const std::string KEY_LINE = "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n";
// As a person's report had it: one line of the file not in its form.
const std::string ONE_BAD_LINE = KEY_LINE + "\"ShowFPS\"=dword:00000001\nShowTime = 0\n";
const std::string SOUND_OFF = KEY_LINE + "\"EnableMusic\"=dword:00000000\n\"EnableEnv\"=dword:00000000\n";
// With the value off in the file, a single click on Show FPS is an edit that would be seen if it
// were saved.
const std::string FPS_OFF = KEY_LINE + "\"ShowFPS\"=dword:00000000\n";
// What another program (a second dialog) saved while the dialog was open.
const std::string SAVED_MEANWHILE = KEY_LINE + "\"ShowFPS\"=dword:00000001\n";
constexpr unsigned ESCAPE_KEY = 0xff1b; // GDK_KEY_Escape

// Presses the box's close box, as the window manager's close box or Alt+F4
// does; ends it by its OK (failing the test) when that did not close it.
void CloseByCloseBox(DialogBox& box, const std::string& what)
{
    // The failures recorded here do not end the function, so a box that ignored the request is
    // still closed by OK. Left open, it would hold up the dialog call the test is waiting in.
    EXPECT_TRUE(box.PressCloseBox()) << what << ": the close request did not arrive";
    if (!box.HasEnded()) {
        ADD_FAILURE() << what << " stays open after its close box";
        box.Click(IDOK);
    }
}

} // namespace

// The settings dialog over a real settings file, driven as a person would
// drive it: what it opens with, what it saves, and what it tells the person
// when it cannot.
TEST_F(ConfigDialogTest, TheDialogOverASettingsFile)
{
    const std::string file = home.SettingsFile("registry.ini");
    // One run of the dialog: the file is written from before, prepare may then put an obstacle in
    // place, drive acts on the open dialog, and the remaining fields say what has to be found
    // afterwards.
    struct Case {
        const char* name;
        std::string before;            // the settings file as the dialog opens; "" none
        std::function<void()> prepare; // what stands in the save's way
        std::function<void(DialogBox&)> drive;
        ConfigDialogOutcome outcome;
        std::vector<std::string> afterHolds; // empty: the file after is as expected in `after`
        std::string after;                   // the file after when afterHolds is empty
        bool kept;                           // `before` is kept beside as registry.ini.unreadable
        std::string message;                 // what the message says; "" none shown
    };
    // The system's own wording for a write to /dev/full, which accepts no data. The full path of
    // the file is part of the message.
    const std::string full = "The settings are not saved:\n" + file + " cannot be written: No space left on device";
    // In the garbage case the literal is split after \x7f because the E that follows is a
    // hexadecimal digit and would be taken into the escape.
    const Case cases[] = {
        {"a line that cannot be read",
         ONE_BAD_LINE,
         nullptr,
         [](DialogBox& dialog) {
             // The good line is taken from the file, while the line "ShowTime = 0" is passed over
             // and Show Time keeps its shipped value, on. The save then writes it as 1, and the
             // old file stays beside the new one.
             EXPECT_TRUE(dialog.IsChecked(ID_SHOW_FPS));
             EXPECT_TRUE(dialog.IsChecked(ID_SHOW_TIME));
             dialog.Click(ID_EXIT_ON_MOUSE_MOVE);
             dialog.Click(IDOK);
         },
         ConfigDialogOutcome::Saved,
         {"\"ShowFPS\"=dword:00000001", "\"ExitOnMouseMove\"=dword:00000001", "\"ShowTime\"=dword:00000001"},
         "",
         true,
         ""},
        {"a file of garbage",
         "\x7f"
         "ELF\x01\x02 garbage\n\xff\xfe\n",
         nullptr,
         [](DialogBox& dialog) {
             // Nothing in the file can be used, so the shipped values are shown and OK writes them
             // out: 45 is 2 * 16 + 13, or 2d.
             EXPECT_EQ(dialog.GetPosition(ID_MUSIC_TRACKBAR), 45);
             dialog.Click(IDOK);
         },
         ConfigDialogOutcome::Saved,
         {"\"MusicVolume\"=dword:0000002d", "\"ShowFPS\"=dword:00000000"},
         "",
         true,
         ""},
        {"a full disk",
         FPS_OFF,
         [&] { std::filesystem::create_symlink("/dev/full", file + ".new"); },
         [](DialogBox& dialog) {
             // The save goes by way of registry.ini.new, which prepare has linked to /dev/full.
             // The write fails there, and the settings file itself keeps its old content.
             dialog.Click(ID_SHOW_FPS);
             EXPECT_TRUE(dialog.PressCloseBox());
         },
         ConfigDialogOutcome::NotSaved,
         {},
         FPS_OFF,
         false,
         full},
        // Stands in for a file of another user's, which root, running the tests, could read.
        {"a file that cannot be read",
         "",
         [&] { std::filesystem::create_directory(file); },
         [](DialogBox& dialog) { dialog.Click(IDOK); },
         ConfigDialogOutcome::NotSaved,
         {},
         "",
         false,
         "The settings are not saved:\n" + file + " cannot be read: Is a directory"},
        {"Cancel after another's save",
         FPS_OFF,
         nullptr,
         [&](DialogBox& dialog) {
             // The file is changed after the dialog has read it, and to a value other than the one
             // it opened with. If Cancel wrote its opening settings back, FPS_OFF would replace
             // the other program's save.
             dialog.Click(ID_SHOW_FPS);
             TempDir::Write(file, SAVED_MEANWHILE);
             dialog.Click(IDCANCEL);
         },
         ConfigDialogOutcome::Cancelled,
         {},
         SAVED_MEANWHILE,
         false,
         ""},
        {"Escape",
         FPS_OFF,
         nullptr,
         [](DialogBox& dialog) {
             // The edit comes first so that the unchanged file shows that Escape drops it, as
             // Cancel does.
             dialog.Click(ID_SHOW_FPS);
             EXPECT_TRUE(dialog.PressKey(ESCAPE_KEY));
         },
         ConfigDialogOutcome::Cancelled,
         {},
         FPS_OFF,
         false,
         ""},
        {"a second dialog",
         FPS_OFF,
         nullptr,
         [](DialogBox& dialog) {
             // Asked for while the first dialog is open, the second has to be turned away with
             // AlreadyOpen. Its hook presses Cancel so that the test would fail and not hang if
             // the second did open. The first dialog must still take an edit and save it.
             LauncherState second = ShippedState();
             EXPECT_EQ(ShowConfigDialog(second, 0, Hooks([](DialogBox& other) { other.Click(IDCANCEL); })),
                       ConfigDialogOutcome::AlreadyOpen);
             dialog.Click(ID_SHOW_FPS);
             dialog.Click(IDOK);
         },
         ConfigDialogOutcome::Saved,
         {"\"ShowFPS\"=dword:00000001"},
         "",
         false,
         ""},
        {"sound off at the opening",
         SOUND_OFF,
         nullptr,
         [](DialogBox& dialog) {
             // The controls have to be grey from the start, with no click on a check box to bring
             // it about.
             for (int id : {ID_MUSIC_LABEL, ID_MUSIC_TRACKBAR, ID_ENV_LABEL, ID_ENV_TRACKBAR})
                 EXPECT_FALSE(dialog.IsEnabled(id)) << id;
             // Switching music on wakes its own label and trackbar and leaves those of the other
             // sounds disabled.
             dialog.Click(ID_ENABLE_MUSIC);
             EXPECT_TRUE(dialog.IsEnabled(ID_MUSIC_LABEL) && dialog.IsEnabled(ID_MUSIC_TRACKBAR));
             EXPECT_FALSE(dialog.IsEnabled(ID_ENV_LABEL) || dialog.IsEnabled(ID_ENV_TRACKBAR));
             dialog.Click(IDCANCEL);
         },
         ConfigDialogOutcome::Cancelled,
         {},
         SOUND_OFF,
         false,
         ""},
        {"the About's close box",
         FPS_OFF,
         nullptr,
         [](DialogBox& dialog) {
             // The About hook set up in the loop closes the box by its close box. Only the About
             // box may end by that: the settings dialog is still there to take the Cancel.
             dialog.Click(ID_ABOUT);
             dialog.Click(IDCANCEL);
         },
         ConfigDialogOutcome::Cancelled,
         {},
         FPS_OFF,
         false,
         ""},
    };
    std::filesystem::create_directories(CZ_LAUNCHER_SHOTS);
    gtkui::SetAnimations(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, such as a kept .unreadable copy or the directory
        // standing in for the file. The folder is made again because the next lines put files into
        // it.
        std::filesystem::remove_all(home.File(".config"));
        std::filesystem::create_directories(home.SettingsFile(""));
        if (!c.before.empty())
            TempDir::Write(file, c.before);
        // Runs after the file is written and before the settings are loaded, so an obstacle is in
        // place for the reading as well as for the save.
        if (c.prepare)
            c.prepare();
        // As the launcher starts: the settings read from the file.
        LauncherState state = ShippedState();
        // The defaults fill in what the file does not give. Start and current settings are set
        // alike, so that Cancel goes back to what the file held.
        state.currentSettings = state.startSettings = LoadRegistrySettings(state.defaultSettings);

        std::vector<std::string> messages;
        int aboutsOpened = 0;
        ConfigDialogHooks hooks;
        hooks.shown = c.drive;
        hooks.aboutShown = [&](DialogBox& about) {
            ++aboutsOpened;
            CloseByCloseBox(about, "the About box");
        };
        hooks.messageShown = [&](DialogBox& message) {
            // The text is read while the box is open, and the box is closed only at the end of the
            // hook.
            messages.push_back(message.GetText(ID_MESSAGE_TEXT));
            // One picture is enough for a case. Its number is the place of the case in the array,
            // so the full disk gives not-saved-2.png; this works because c is a reference into
            // cases and not a copy.
            if (messages.size() == 1 && c.outcome == ConfigDialogOutcome::NotSaved) {
                EXPECT_TRUE(gtkui::SaveScreenPicture(std::string(CZ_LAUNCHER_SHOTS) + "/not-saved-" +
                                                     std::to_string(&c - cases) + ".png"));
            }
            CloseByCloseBox(message, "the message");
        };
        EXPECT_EQ(ShowConfigDialog(state, 0, hooks), c.outcome);

        // Whole lists are compared, so a message shown twice fails as much as a wrong one or a
        // missing one.
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // A missing file and the directory of the unreadable case both count as empty and are not
        // opened.
        std::string after = std::filesystem::is_regular_file(file) ? TempDir::Read(file) : "";
        if (c.afterHolds.empty()) {
            EXPECT_EQ(after, c.after);
        }
        // The line end is part of the search, so a value with further digits behind it does not
        // pass.
        for (const std::string& line : c.afterHolds)
            EXPECT_NE(after.find(line + "\n"), std::string::npos) << line << " in:\n" << after;
        // Checked in both directions: a case whose file could be read must not leave a copy
        // behind.
        EXPECT_EQ(std::filesystem::exists(file + ".unreadable"), c.kept);
        if (c.kept) {
            EXPECT_EQ(TempDir::Read(file + ".unreadable"), c.before);
        }
        // The name is made a std::string because comparing two const char pointers would compare
        // addresses and not the letters.
        EXPECT_EQ(aboutsOpened, std::string(c.name) == "the About's close box" ? 1 : 0);
        // Takes away the link itself and not the device it points to; where there is none, remove
        // does nothing.
        std::filesystem::remove(file + ".new");
    }
}

} // namespace CZ_TEST_FILE
