#include "game/controls/ControlsFixture.h"
#include "game/progression/dialogs/OptionsDispatcherControl.h"
#include "game/progression/ProgressionControls.h"
#include "game/storage/store/PermanentGlobalLocalVariable.h"

#include "support/OggTones.h"
#include "support/TestSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const char* const DISPATCHER_XML =
    "<OptionsDispatcherControl><messageReceiver name=\"Options dispatcher\"/></OptionsDispatcherControl>";

// The six options as the dialog's controls see them.
struct Options {
    float sound;
    float music;
    bool fullScreen;
    bool cursorCustom;
    bool fieldHints;
    bool shopTips;

    bool operator==(const Options& o) const
    {
        return sound == o.sound && music == o.music && fullScreen == o.fullScreen && cursorCustom == o.cursorCustom &&
               fieldHints == o.fieldHints && shopTips == o.shopTips;
    }
};

std::ostream& operator<<(std::ostream& out, const Options& o)
{
    return out << "sound " << o.sound << " music " << o.music << " full screen " << o.fullScreen << " cursor "
               << o.cursorCustom << " field hints " << o.fieldHints << " shop tips " << o.shopTips;
}

// What the store holds, read as the program's other parts read it.
Options Stored()
{
    return {PermanentStorage::GetGlobalFloat("Sound Volume"),
            PermanentStorage::GetGlobalFloat("Music Volume"),
            PermanentStorage::GetGlobalBool("isFullScreen"),
            PermanentStorage::GetGlobalBool("isCursorCustom"),
            PermanentStorage::GetLocalBoolOrDef("Show game field hints", true),
            PermanentStorage::GetLocalBoolOrDef("Show shop tips", true)};
}

// Writes the options as the dialog's check boxes and sliders do.
void Change(const Options& o)
{
    PermanentGlobalLocalVariable<float>("Sound Volume").SetValue(o.sound);
    PermanentGlobalLocalVariable<float>("Music Volume").SetValue(o.music);
    PermanentGlobalLocalVariable<bool>("isFullScreen").SetValue(o.fullScreen);
    PermanentGlobalLocalVariable<bool>("isCursorCustom").SetValue(o.cursorCustom);
    PermanentStorage::SetLocalBool("Show game field hints", o.fieldHints);
    PermanentStorage::SetLocalBool("Show shop tips", o.shopTips);
}

const Options AT_OPENING = {0.8f, 0.6f, false, true, true, true};
const Options CHANGED = {0.25f, 0.125f, true, false, false, false};

// An opener that opens the dialog again as soon as it is told that it closed.
class Reopener : public MessageReceiver {
public:
    Reopener() : MessageReceiver(ReceiverXml("Reopener")) {}

    void ReceiveMessage(const std::string& message) override
    {
        ++closings;
        if (!reopens)
            return;
        MessageServer::SendMessage("Options dispatcher", "report finish to Reopener");
        MessageServer::SendMessage("Options dispatcher", "set finish message " + message);
        MessageServer::SendMessage("Options dispatcher", "Show dialog");
    }

    int closings = 0;
    bool reopens = true;
};

// The dispatcher outside the program's window (screensaver mode off), its
// mover and its opener recorded.
class OptionsDispatcherTest : public ControlsTest {
protected:
    ~OptionsDispatcherTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        RegisterProgressionControls();
        PermanentStorage::SetGlobalFloat("Sound Volume", AT_OPENING.sound);
        PermanentStorage::SetGlobalFloat("Music Volume", AT_OPENING.music);
        PermanentStorage::SetGlobalBool("isFullScreen", AT_OPENING.fullScreen);
        PermanentStorage::SetGlobalBool("isCursorCustom", AT_OPENING.cursorCustom);
        for (const char* name : {"Options mover", "Opener"})
            _receivers.emplace_back(new RecordingReceiver(name, heard));
        dispatcher = Build(DISPATCHER_XML);
    }

    void TearDown() override
    {
        dispatcher = ObjectSmartPointer<Control>();
        _receivers.clear();
        ControlsTest::TearDown();
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("Options dispatcher", message); }

    void Open()
    {
        Send("report finish to Opener");
        Send("set finish message options closed");
        Send("Show dialog");
    }

    ObjectSmartPointer<Control> dispatcher;
    Lines heard;

private:
    std::vector<std::unique_ptr<RecordingReceiver>> _receivers;
};

struct Closing {
    const char* message;
    Options after;
};

} // namespace

// Whatever the player changed while the dialog was open, Cancel puts back and
// OK keeps; either way the dialog slides out before the opener hears of it.
TEST_F(OptionsDispatcherTest, CancelRestoresTheSixOptionsAndOkKeepsThem)
{
    for (const Closing& closing : {Closing{"Options cancel", AT_OPENING}, Closing{"Options ok", CHANGED}}) {
        SCOPED_TRACE(closing.message);
        Change(AT_OPENING);
        heard.clear();
        Open();
        EXPECT_EQ(heard, Lines{"Options mover:move to in"});
        Change(CHANGED);
        dispatcher->Update(0);
        Send(closing.message);
        EXPECT_EQ(Stored(), closing.after);
        EXPECT_EQ(heard, (Lines{"Options mover:move to in", "Options mover:move to out", "Opener:options closed"}));
    }
}

// The player's own values of the two hints, never set before, count as on.
TEST_F(OptionsDispatcherTest, CancelGivesAPlayerWithoutHintChoicesBothHintsOn)
{
    Open();
    PermanentStorage::SetLocalBool("Show game field hints", false);
    PermanentStorage::SetLocalBool("Show shop tips", false);
    Send("Options cancel");
    EXPECT_TRUE(PermanentStorage::GetLocalBool("Show game field hints"));
    EXPECT_TRUE(PermanentStorage::GetLocalBool("Show shop tips"));
}

// The sound system plays what the sliders say from the next frame on, also
// while the dialog is open, and Cancel's values reach it in the frame after.
TEST_F(OptionsDispatcherTest, VolumesReachTheSoundSystemInTheNextFrame)
{
    ASSERT_TRUE(testsound::Open());
    static TempDir folder;
    // 441 Hz over a second: whole periods in every block and across the loop.
    const std::string tone = oggtones::WriteTone(folder, "options.ogg", 441, 1.0, 0.5f);
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.LoadSample("bubbles", tone, 1, -1, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
    sound.LoadTrack("Menu", "Music", tone);
    constexpr std::size_t BLOCK = 4400;
    auto rms = [] {
        std::vector<float> mix(BLOCK * bass::OUTPUT_CHANNELS);
        bass::PullMix(mix.data(), BLOCK);
        return oggtones::Rms(mix, 0, 0, BLOCK);
    };
    // The tone as heard at full volume: the channel volume heard is a share of it.
    sound.SetSoundVolume(100);
    sound.PlaySample("bubbles", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, true);
    const double full = rms();
    ASSERT_GT(full, 0.1);
    auto heard = [&] { return rms() / full * 100; };
    const double TOLERANCE = 0.2;

    dispatcher->Update(0); // the stored volumes of the start
    EXPECT_NEAR(heard(), 80, TOLERANCE);
    Open();
    PermanentGlobalLocalVariable<float>("Sound Volume").SetValue(0.125f);
    EXPECT_NEAR(heard(), 80, TOLERANCE) << "not before the frame";
    dispatcher->Update(0);
    EXPECT_NEAR(heard(), 13, TOLERANCE) << "12.5 rounds away from zero";
    Send("Options cancel");
    dispatcher->Update(0);
    EXPECT_NEAR(heard(), 80, TOLERANCE);
    sound.StopAllSamples();

    // A track starts silent and takes the music volume when it changes.
    sound.PlayTrack("Menu", true);
    EXPECT_NEAR(heard(), 0, TOLERANCE);
    Open();
    PermanentGlobalLocalVariable<float>("Music Volume").SetValue(0.335f);
    dispatcher->Update(0);
    EXPECT_NEAR(heard(), 34, TOLERANCE);
    Send("Options ok");
    dispatcher->Update(0);
    EXPECT_NEAR(heard(), 34, TOLERANCE);
    EXPECT_FLOAT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.335f);
}

// The opener may open the dialog again while it is told that it closed, and
// gets one finish message per closing.
TEST_F(OptionsDispatcherTest, TheOpenerMayReopenTheDialogWhenToldItClosed)
{
    Reopener opener;
    Send("report finish to Reopener");
    Send("set finish message closed");
    Send("Show dialog");
    EXPECT_EQ(FailureOf([] { Send("Options ok"); }), "");
    EXPECT_EQ(FailureOf([] { Send("Options cancel"); }), "");
    EXPECT_EQ(opener.closings, 2);
}

// A second OK or Cancel (a double press, Return after a click) comes while
// the panel slides away: the dialog is closed already, and it stays so, with
// one finish message and the values the first press left.
TEST_F(OptionsDispatcherTest, ASecondCloseWhileThePanelLeavesDoesNothing)
{
    Reopener opener;
    opener.reopens = false;
    Send("report finish to Reopener");
    Send("set finish message closed");
    Send("Show dialog");
    EXPECT_EQ(FailureOf([] {
                  Send("Options ok");
                  Send("Options cancel");
                  Send("Options ok");
              }),
              "");
    EXPECT_EQ(opener.closings, 1);
}

struct Misuse {
    const char* name;
    std::vector<std::string> before;
    std::string message;
};

TEST_F(OptionsDispatcherTest, MessagesOutOfOrderAreReported)
{
    const Misuse cases[] = {
        {"show twice", {"report finish to Opener", "set finish message m", "Show dialog"}, "Show dialog"},
        {"show without receiver", {"set finish message m"}, "Show dialog"},
        {"show without message", {"report finish to Opener"}, "Show dialog"},
        {"receiver twice", {"report finish to Opener"}, "report finish to Other"},
        {"message twice", {"set finish message m"}, "set finish message n"},
        {"empty receiver", {}, "report finish to "},
        {"empty message", {}, "set finish message "},
        {"receiver while showing",
         {"report finish to Opener", "set finish message m", "Show dialog"},
         "report finish to Other"},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(c.name);
        dispatcher = ObjectSmartPointer<Control>();
        dispatcher = Build(DISPATCHER_XML);
        for (const std::string& message : c.before)
            Send(message);
        EXPECT_EQ(Refusal([&] { Send(c.message); }), "Assertion failed in OptionsDispatcherControl.cpp");
    }
    // A text it does not know goes to the receiver's default, which reports it.
    EXPECT_NE(FailureOf([] { Send("Options apply"); }).find("Options apply"), std::string::npos);
}

} // namespace CZ_TEST_FILE
