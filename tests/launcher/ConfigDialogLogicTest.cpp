/*
 * Drives the logic of the settings dialog without any window: events go in, and a new state comes
 * out with the action that the caller has to carry out. The state holds the settings being edited
 * and the controls as they should look, and the tests check that the two stay in step. The fixture
 * carries the state from one event to the next and keeps two reference sets, the shipped defaults
 * for the restore button and the settings at opening for Cancel. A test therefore has to open the
 * dialog before it sends events.
 */
#include "launcher/ConfigDialogLogic.h"
#include "launcher/ShippedResources.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace CZ_TEST_FILE {

using namespace launcher;

namespace {

// A dialog opened on the settings read at start, driven event by event.
class ConfigDialogLogicTest : public ::testing::Test {
protected:
    // Remembers the settings apart from the state, because the edits go into the state and Cancel
    // needs the untouched ones.
    void Open(const LauncherSettings& settings)
    {
        start = settings;
        state = OpenConfigDialog(settings);
    }
    ConfigDialogStep Do(const ConfigDialogEvent& event)
    {
        ConfigDialogStep step = HandleConfigDialogEvent(state, event, defaults, start);
        // The handler hands back its result in the step. Without this assignment the next event
        // would start from the old state and the edits would be lost.
        state = step.state;
        return step;
    }
    // For commands that the dialog deals with itself: one that comes back unhandled fails here,
    // with its id in the message.
    void Commands(std::initializer_list<int> ids)
    {
        for (int id : ids)
            EXPECT_TRUE(Do(ConfigDialogEvent::Command(id)).handled) << id;
    }

    LauncherSettings defaults = ShippedDefaults();
    LauncherSettings start;
    ConfigDialogState state;
};

} // namespace

TEST_F(ConfigDialogLogicTest, OpensOnTheSettings)
{
    Open(defaults);
    // The controls are compared as a whole, so the fields not set below are checked as well: they
    // must have their initial values, for example with the frame rate switch unmarked.
    ConfigDialogControls expected;
    expected.showTimeChecked = true;
    expected.checked12h = true;
    expected.clockStylesEnabled = true;
    expected.enableMusicChecked = true;
    expected.enableEnvChecked = true;
    expected.musicLabelEnabled = true;
    expected.envLabelEnabled = true;
    expected.musicTrackbarEnabled = true;
    expected.envTrackbarEnabled = true;
    // Both bars open at the volumes of the shipped settings.
    expected.musicPosition = 45;
    expected.envPosition = 75;
    EXPECT_EQ(state.controls, expected);
    EXPECT_EQ(state.settings, defaults);
}

// A volume's label is greyed with its trackbar when the dialog opens with
// that sound off, never left looking active beside it.
TEST_F(ConfigDialogLogicTest, AVolumesLabelAndTrackbarOpenEnabledTogether)
{
    // All four combinations, so that a label tied to the other sound's switch would show up in the
    // mixed rows.
    struct Case {
        bool music, env;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        LauncherSettings settings = defaults;
        settings.enableMusic = c.music;
        settings.enableEnv = c.env;
        Open(settings);
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.env));
        EXPECT_EQ(state.controls.musicLabelEnabled, c.music);
        EXPECT_EQ(state.controls.musicTrackbarEnabled, c.music);
        EXPECT_EQ(state.controls.envLabelEnabled, c.env);
        EXPECT_EQ(state.controls.envTrackbarEnabled, c.env);
    }
}

TEST_F(ConfigDialogLogicTest, SwitchesFlipTheirSettingsAndEnableTheirControls)
{
    Open(defaults);
    // The 24 hour style is chosen while the clock is still on; switching the clock off afterwards
    // shows that the choice outlives the greying.
    Commands({ID_SHOW_FPS, ID_EXIT_ON_MOUSE_MOVE, ID_24H, ID_SHOW_TIME});
    EXPECT_TRUE(state.settings.showFps && state.controls.showFpsChecked);
    EXPECT_TRUE(state.settings.exitOnMouseMove && state.controls.exitOnMouseMoveChecked);
    EXPECT_TRUE(state.settings.clock24h && state.controls.checked24h);
    EXPECT_FALSE(state.controls.checked12h);
    // Without the clock its styles are greyed, and keep their mark.
    EXPECT_FALSE(state.settings.showTime || state.controls.showTimeChecked || state.controls.clockStylesEnabled);
    // Sent twice because a style is a choice and not a switch: the second command must not flip
    // back to 24 hours. The clock is still off at this point, and the command works all the same.
    Commands({ID_12H, ID_12H});
    EXPECT_FALSE(state.settings.clock24h);
    EXPECT_TRUE(state.controls.checked12h);

    Commands({ID_ENABLE_MUSIC});
    EXPECT_FALSE(state.settings.enableMusic || state.controls.enableMusicChecked);
    EXPECT_FALSE(state.controls.musicLabelEnabled || state.controls.musicTrackbarEnabled);
    // The two sounds are independent: switching the music off leaves the other volume enabled.
    EXPECT_TRUE(state.controls.envLabelEnabled && state.controls.envTrackbarEnabled);
    // Now the reverse, which also shows that a second command brings the music's label and bar
    // back.
    Commands({ID_ENABLE_ENV, ID_ENABLE_MUSIC});
    EXPECT_TRUE(state.controls.musicLabelEnabled && state.controls.musicTrackbarEnabled);
    EXPECT_FALSE(state.controls.envLabelEnabled || state.controls.envTrackbarEnabled);
    EXPECT_FALSE(state.settings.enableEnv);
}

TEST_F(ConfigDialogLogicTest, RestoreDefaultsSetsEveryControlLabelsWithTheirTrackbars)
{
    // The dialog opens on settings that differ from the defaults, so going back to the opening
    // values instead of the shipped ones would fail.
    LauncherSettings edited = defaults;
    edited.showFps = true;
    edited.musicVolume = 9;
    Open(edited);
    // Music and clock are switched off first, so the restore has greyed controls to enable again
    // and not just values to reset.
    Commands({ID_ENABLE_MUSIC, ID_SHOW_TIME, ID_RESTORE_DEFAULTS});
    EXPECT_EQ(state.settings, defaults);
    // A restored dialog must look exactly like one freshly opened on the defaults.
    EXPECT_EQ(state.controls, OpenConfigDialog(defaults).controls);
    EXPECT_TRUE(state.controls.musicLabelEnabled && state.controls.musicTrackbarEnabled);
}

TEST_F(ConfigDialogLogicTest, EndingTheDialog)
{
    // OK and the close box save; Cancel saves nothing.
    struct Case {
        ConfigDialogEvent event;
        ConfigDialogAction action;
        int result;
        bool keepsEdits;
    };
    // The close box ends with the result of OK, so a caller can't tell the two apart and saves in
    // both cases.
    const Case cases[] = {
        {ConfigDialogEvent::Command(IDOK), ConfigDialogAction::SaveAndEnd, IDOK, true},
        {ConfigDialogEvent::Command(IDCANCEL), ConfigDialogAction::End, IDCANCEL, false},
        {ConfigDialogEvent::Close(), ConfigDialogAction::SaveAndEnd, IDOK, true},
    };
    for (const Case& c : cases) {
        Open(defaults);
        Commands({ID_SHOW_FPS, ID_ENABLE_ENV});
        Do(ConfigDialogEvent::Trackbar(12, 34));
        // Taken before the ending event, because Cancel puts the opening settings back into the
        // state.
        LauncherSettings edited = state.settings;
        ConfigDialogStep step = Do(c.event);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.result, c.result);
        EXPECT_TRUE(step.handled);
        // The dialog was opened on the defaults, so after Cancel they are what the state must
        // hold.
        EXPECT_EQ(state.settings, c.keepsEdits ? edited : defaults) << c.result;
    }
}

TEST_F(ConfigDialogLogicTest, EveryTrackbarChangeKeepsWhatBothShow)
{
    LauncherSettings silent = defaults;
    silent.musicVolume = 0;
    silent.envVolume = 0;
    Open(silent);
    // A stored 0 shows at 1 but stays 0 until a bar moves.
    EXPECT_EQ(state.controls.musicPosition, 1);
    EXPECT_EQ(state.settings.musicVolume, 0);
    // A command that is not about the bars must not copy their positions into the settings, or the
    // stored 0 would turn into 1 here.
    Commands({ID_SHOW_FPS});
    EXPECT_EQ(state.settings.musicVolume, 0);

    // Moving one bar keeps the other's shown position too.
    Do(ConfigDialogEvent::Trackbar(60, 1));
    EXPECT_EQ(state.settings.musicVolume, 60);
    // The event carries both positions, so the other volume goes from its stored 0 to the shown 1,
    // although its bar was not moved.
    EXPECT_EQ(state.settings.envVolume, 1);
    // Steps that move one bar, then the other, then both, up to the limits 1 and 100.
    for (auto positions : {std::pair<int, int>{61, 1}, {61, 2}, {100, 100}, {1, 100}}) {
        Do(ConfigDialogEvent::Trackbar(positions.first, positions.second));
        EXPECT_EQ(state.settings.musicVolume, positions.first);
        EXPECT_EQ(state.settings.envVolume, positions.second);
        EXPECT_EQ(state.controls.musicPosition, positions.first);
        EXPECT_EQ(state.controls.envPosition, positions.second);
    }
    // A position outside the bars' range never reaches the settings.
    Do(ConfigDialogEvent::Trackbar(0, 101));
    // Both values are brought to the nearest limit: 0 becomes 1 and 101 becomes 100.
    EXPECT_EQ(state.settings.musicVolume, 1);
    EXPECT_EQ(state.settings.envVolume, 100);
}

TEST_F(ConfigDialogLogicTest, OtherCommands)
{
    Open(defaults);
    ConfigDialogStep about = Do(ConfigDialogEvent::Command(ID_ABOUT));
    EXPECT_EQ(about.action, ConfigDialogAction::ShowAbout);
    EXPECT_TRUE(about.handled);
    ConfigDialogStep visit = Do(ConfigDialogEvent::Command(ID_VISIT));
    EXPECT_EQ(visit.action, ConfigDialogAction::OpenWebSite);
    // The command comes back unhandled and still carries an action, so a caller must look at the
    // action whatever this flag says.
    EXPECT_FALSE(visit.handled);
    // A label's id asks for nothing: no action, and not handled.
    ConfigDialogStep unknown = Do(ConfigDialogEvent::Command(ID_MUSIC_LABEL));
    EXPECT_EQ(unknown.action, ConfigDialogAction::None);
    EXPECT_FALSE(unknown.handled);
    // None of the three commands touched the state, so opening the about box or the web site loses
    // no edits.
    EXPECT_EQ(state.settings, defaults);
    EXPECT_EQ(state.controls, OpenConfigDialog(defaults).controls);
}

} // namespace CZ_TEST_FILE
