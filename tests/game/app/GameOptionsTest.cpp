#include "GameScreensFixture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Point.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/window/SystemWindow.h"

#include <cstdlib>

namespace CZ_TEST_FILE {

namespace {

using namespace screendriver;

// Where the screens' pictures are kept to be looked at: beside the test's output.
const char* const SHOTS = "GameOptionsTest";

// Scene points (y up). The menu's Options button; the options panel stands
// at (180, 90): its music and sound sliders' tracks start at x 395, their
// knobs are 24 wide and travel 176 pixels; the field hints' box; OK, Cancel.
const Point OPTIONS(400, 243);
constexpr int TRACK_LEFT = 395;
constexpr int KNOB_HALF = 12;
constexpr int KNOB_TRAVEL = 176;
constexpr int MUSIC_Y = 425;
constexpr int SOUND_Y = 380;
const Point FIELD_HINTS(408, 250);
const Point OPTIONS_OK(325, 138);
const Point OPTIONS_CANCEL(475, 138);
// How far a drawn knob may stand from where its value puts it.
constexpr int KNOB_SLACK = 3;

int KnobX(float rate) { return TRACK_LEFT + int(float(KNOB_TRAVEL) * rate + 0.5f) + KNOB_HALF; }

// The middle of the golden knob drawn on a slider's row, or -1.
int DrawnKnobX(const std::vector<std::uint32_t>& scene, int rowY)
{
    if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        return -1;
    long sum = 0;
    int count = 0;
    for (int x = TRACK_LEFT - 10; x < TRACK_LEFT + KNOB_TRAVEL + 2 * KNOB_HALF + 10; ++x) {
        std::uint32_t p = ScenePixel(scene, x, rowY);
        int red = int((p >> 16) & 0xFF), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
        if (red > 170 && green > 140 && blue < red - 60) {
            sum += x;
            ++count;
        }
    }
    return count == 0 ? -1 : int(sum / count);
}

std::string Number(float value) { return std::to_string(value); }

// The player's own settings, as the dialog stores them.
float StoredFloat(const char* name) { return PermanentStorage::GetLocalFloatOrDef(name, -1); }

std::string StoredHints() { return PermanentStorage::GetLocalBoolOrDef("Show game field hints", true) ? "on" : "off"; }

int HeardMusic() { return Sound::GetSoundSystem().GetMusicVolume(); }
int HeardSound() { return Sound::GetSoundSystem().GetSoundVolume(); }

bool DialogUp() { return Receiver("Options dispatcher"); }

// The full-screen box of the options dialog, the panel's (215, 227) with its 26 pixels.
const Point FULL_SCREEN_BOX(408, 330);
// A wide desktop: full screen shows the scene between strips.
constexpr int DESKTOP_WIDTH = 1920;
constexpr int DESKTOP_HEIGHT = 1080;
constexpr int VK_RETURN = 0x0D;

void AltEnter()
{
    win32::testhooks::PushKey(VK_RETURN, true, true);
    win32::testhooks::PushKey(VK_RETURN, false, true);
}

void Maximise() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::MAXIMIZED); }

// What the window shows, as the program and the platform's window see it,
// and what the store says (the player's value and the global one).
std::string Shown()
{
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    bool platform = win32::IsWindowFullScreen(window->GetHandle());
    return std::string(window->IsFullScreen() ? "full" : "window") + (platform ? " full" : " window");
}

std::string Stored()
{
    return std::string(PermanentStorage::GetLocalBoolOrDef("isFullScreen", false) ? "full" : "window") +
           (PermanentStorage::GetGlobalBoolOrDef("isFullScreen", false) ? " full" : " window");
}

class GameOptionsTest : public GameScreensTest {};

} // namespace

// The options dialog opened from the main menu through the window's input:
// a dragged slider and a clicked box reach the store and the sound system,
// OK keeps them and closes the dialog, Cancel puts a moved slider back, and a
// restarted program holds what was chosen and plays at that volume.
TEST_F(GameOptionsTest, ChosenOptionsReachTheSoundAndOutliveARestart)
{
    const std::string facts = looks;
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "start-music-heard", std::to_string(HeardMusic()));
             ClickAt(OPTIONS.x, OPTIONS.y);
         },
         4.6f},
        {"options", DialogUp,
         [facts] {
             Note(facts, "music-before", Number(StoredFloat("Music Volume")));
             DragFromTo(KnobX(0), MUSIC_Y, KnobX(0.75f), MUSIC_Y);
             ClickAt(FIELD_HINTS.x, FIELD_HINTS.y);
         },
         1.0f},
        {"changed", nullptr,
         [facts] {
             Note(facts, "music", Number(StoredFloat("Music Volume")));
             Note(facts, "music-global", Number(PermanentStorage::GetGlobalFloatOrDef("Music Volume", -1)));
             Note(facts, "music-heard", std::to_string(HeardMusic()));
             Note(facts, "hints", StoredHints());
             ClickAt(OPTIONS_OK.x, OPTIONS_OK.y);
         },
         0.6f, true},
        {"menu again", [] { return !DialogUp(); }, [] { ClickAt(OPTIONS.x, OPTIONS.y); }, 1.0f},
        // A click on the sound slider's track puts the knob's middle under
        // the pointer: the middle of the track is half the volume.
        {"options again", DialogUp, [] { ClickAt(KnobX(0.5f), SOUND_Y); }, 1.0f},
        {"sound moved", nullptr,
         [facts] {
             Note(facts, "sound-moved", Number(StoredFloat("Sound Volume")));
             Note(facts, "sound-moved-heard", std::to_string(HeardSound()));
             ClickAt(OPTIONS_CANCEL.x, OPTIONS_CANCEL.y);
         },
         0.6f, true},
        {"cancelled", [] { return !DialogUp(); },
         [facts] {
             Note(facts, "sound-cancelled", Number(StoredFloat("Sound Volume")));
             Note(facts, "sound-cancelled-heard", std::to_string(HeardSound()));
             Note(facts, "music-kept", Number(StoredFloat("Music Volume")));
             Close();
         },
         1.0f},
    };
    Play(steps);
    std::map<std::string, std::vector<std::uint32_t>> seen = CheckLooks(steps, SHOTS);
    std::map<std::string, std::string> noted = Facts(looks);
    // The screensaver's settings start the music silent.
    EXPECT_EQ(noted["start-music-heard"], "0");
    EXPECT_FLOAT_EQ(std::atof(noted["music-before"].c_str()), 0.0f);
    EXPECT_FLOAT_EQ(std::atof(noted["music"].c_str()), 0.75f);
    EXPECT_FLOAT_EQ(std::atof(noted["music-global"].c_str()), 0.75f);
    EXPECT_EQ(noted["music-heard"], "75");
    EXPECT_EQ(noted["hints"], "off");
    EXPECT_FLOAT_EQ(std::atof(noted["sound-moved"].c_str()), 0.5f);
    EXPECT_EQ(noted["sound-moved-heard"], "50");
    EXPECT_FLOAT_EQ(std::atof(noted["sound-cancelled"].c_str()), 0.0f);
    EXPECT_EQ(noted["sound-cancelled-heard"], "0");
    EXPECT_FLOAT_EQ(std::atof(noted["music-kept"].c_str()), 0.75f);
    // The knobs are drawn where their values put them: the music's where the
    // drag left it, the sound's at the track's middle until Cancel.
    EXPECT_NEAR(DrawnKnobX(seen["options"], MUSIC_Y), KnobX(0), KNOB_SLACK);
    EXPECT_NEAR(DrawnKnobX(seen["changed"], MUSIC_Y), KnobX(0.75f), KNOB_SLACK);
    EXPECT_NEAR(DrawnKnobX(seen["sound moved"], SOUND_Y), KnobX(0.5f), KNOB_SLACK);

    std::vector<Step> again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-music", Number(StoredFloat("Music Volume")));
             Note(facts, "restart-music-heard", std::to_string(HeardMusic()));
             Note(facts, "restart-hints", StoredHints());
             ClickAt(OPTIONS.x, OPTIONS.y);
         },
         4.6f},
        {"restarted options", DialogUp, [] { Close(); }, 1.0f},
    };
    Play(again);
    std::map<std::string, std::vector<std::uint32_t>> seenAgain = CheckLooks(again, SHOTS);
    noted = Facts(looks);
    EXPECT_FLOAT_EQ(std::atof(noted["restart-music"].c_str()), 0.75f);
    EXPECT_EQ(noted["restart-music-heard"], "75");
    EXPECT_EQ(noted["restart-hints"], "off");
    // The dialog opens with the knobs where they were left.
    EXPECT_NEAR(DrawnKnobX(seenAgain["restarted options"], MUSIC_Y), KnobX(0.75f), KNOB_SLACK);
    EXPECT_NEAR(DrawnKnobX(seenAgain["restarted options"], SOUND_Y), KnobX(0), KNOB_SLACK);
}

// Alt+Enter, the window's maximise box and the options dialog's box switch
// the window itself at once, both ways and every time, and the store always
// says what is shown; Cancel in the dialog puts back what is shown together
// with what is stored, from full screen and from a window.
TEST_F(GameOptionsTest, TheWindowShowsTheFullScreenWishWhateverChangesIt)
{
    const std::string facts = looks;
    // Each step notes what it sees (the outcome of the step before) and acts.
    auto noting = [facts](const std::string& name, std::function<void()> act) {
        return [facts, name, act] {
            Note(facts, name + "-shown", Shown());
            Note(facts, name + "-stored", Stored());
            act();
        };
    };
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, noting("menu", AltEnter), 4.6f},
        {"alt enter", nullptr, noting("alt-enter", AltEnter), 0.5f, true},
        {"alt enter back", nullptr, noting("alt-enter-back", AltEnter), 0.5f, true},
        {"alt enter again", nullptr, noting("alt-enter-again", AltEnter), 0.5f, true},
        {"alt enter back again", nullptr, noting("alt-enter-back-again", Maximise), 0.5f, true},
        {"maximised", nullptr, noting("maximised", Maximise), 0.5f, true},
        {"maximised again", nullptr, noting("maximised-again", [] { ClickAt(OPTIONS.x, OPTIONS.y); }), 0.5f, true},
        {"options in full screen", DialogUp,
         noting("options-full", [] { ClickAt(FULL_SCREEN_BOX.x, FULL_SCREEN_BOX.y); }), 1.0f},
        {"box cleared", nullptr, noting("box-cleared", [] { ClickAt(OPTIONS_CANCEL.x, OPTIONS_CANCEL.y); }), 0.5f,
         true},
        {"cancelled from window", [] { return !DialogUp(); }, noting("cancelled-from-window", AltEnter), 1.0f},
        {"windowed for options", nullptr, noting("windowed", [] { ClickAt(OPTIONS.x, OPTIONS.y); }), 0.5f, true},
        {"options in window", DialogUp, noting("options-window", [] { ClickAt(FULL_SCREEN_BOX.x, FULL_SCREEN_BOX.y); }),
         1.0f},
        {"box ticked", nullptr, noting("box-ticked", [] { ClickAt(OPTIONS_CANCEL.x, OPTIONS_CANCEL.y); }), 0.5f, true},
        {"cancelled from full screen", [] { return !DialogUp(); }, noting("cancelled-from-full", Close), 1.0f},
    };
    Play(steps, [] { win32::OverrideDisplayResolution(DESKTOP_WIDTH, DESKTOP_HEIGHT); });
    CheckLooks(steps, SHOTS);
    std::map<std::string, std::string> noted = Facts(looks);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"menu", "window"},
        {"alt-enter", "full"},
        {"alt-enter-back", "window"},
        {"alt-enter-again", "full"},
        {"alt-enter-back-again", "window"},
        {"maximised", "full"},
        // Maximising a full screen leaves it.
        {"maximised-again", "full"},
        {"options-full", "full"},
        // The cleared box switches at once, and Cancel switches back.
        {"box-cleared", "window"},
        {"cancelled-from-window", "full"},
        {"windowed", "window"},
        {"options-window", "window"},
        {"box-ticked", "full"},
        {"cancelled-from-full", "window"},
    };
    for (const auto& [step, mode] : expected) {
        EXPECT_EQ(noted[step + "-shown"], mode + " " + mode) << step << ": program's and platform's window";
        EXPECT_EQ(noted[step + "-stored"], mode + " " + mode) << step << ": player's and global value";
    }
}

} // namespace CZ_TEST_FILE
