#include "ClockSamples.h"
#include "LevelPanelFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/core/text/Float.h"
#include "game/hiddenobject/clock/ISpyClockControl.h"
#include "support/Failures.h"

#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const char* const WORKING = "ISpyClockControl";

class ClockTest : public LevelPanelTest {
protected:
    void SetUp() override
    {
        LevelPanelTest::SetUp();
        LoadClockSamples();
    }

    void TearDown() override
    {
        big = small = ObjectSmartPointer<Control>();
        LevelPanelTest::TearDown();
    }

    // Both watches; the working one is shown from the given place and left to settle.
    void BuildBoth()
    {
        big = Build(ClockXml("big_icon", 400, 300, "big clock"));
        small = Build(ClockXml("small_icon", 700, 500, WORKING));
    }
    void ShowSettled()
    {
        small = ObjectSmartPointer<Control>();
        small = Build(ClockXml("small_icon", 700, 500, WORKING));
        MessageServer::SendMessage(WORKING, "show at position 100:100");
        small->Update(2.1f);
    }
    ISpyClockControl& Working() { return *As<ISpyClockControl>(small).operator->(); }
    ISpyClockControl& Big() { return *As<ISpyClockControl>(big).operator->(); }
    Frame DrawWatches()
    {
        return DrawFrame([&] {
            for (ObjectSmartPointer<Control>* watch : {&big, &small})
                if (*watch != NULL)
                    (*watch)->Draw();
        });
    }
    // As the level timer sends it: the stored form of the float.
    static void SetTime(float seconds)
    {
        MessageServer::SendMessage(WORKING, "Set time to " + Float::ToStoredString(seconds));
    }

    // Held apart: the fixture's destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<Control>> heldBig{new ObjectSmartPointer<Control>()};
    std::unique_ptr<ObjectSmartPointer<Control>> heldSmall{new ObjectSmartPointer<Control>()};
    ObjectSmartPointer<Control>& big = *heldBig;
    ObjectSmartPointer<Control>& small = *heldSmall;
};

TEST_F(ClockTest, TheTimeLeftShowsAsMinutesAndTwoDigitSeconds)
{
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {59.2f, "1:00"}, {61, "1:01"},       {600, "10:00"},  {0, "0:00"},    {0.01f, "0:01"},
        {9.5f, "0:10"},  {3599.5f, "60:00"}, {-0.5f, "0:00"}, {-61, "-1:-1"},
    };
    small = Build(ClockXml("small_icon", 700, 500, WORKING));
    for (const Case& c : cases) {
        SetTime(c.seconds);
        EXPECT_EQ(Working().GetTimeText(), c.text) << c.seconds;
    }
}

TEST_F(ClockTest, TheLargeWatchHandsItsPlaceToTheWorkingWatch)
{
    Lines heard;
    RecordingReceiver field("GameField", heard);
    BuildBoth();
    EXPECT_TRUE(Big().IsVisible());
    EXPECT_FALSE(Working().IsVisible());
    Frame frame = DrawWatches();
    // The large watch in the middle with its large icon; the working one hidden.
    EXPECT_EQ(frame.Scene(385, 285), RED);
    EXPECT_EQ(frame.Scene(400, 305), BLUE);
    EXPECT_EQ(frame.Scene(685, 485), BLACK);

    MessageServer::SendMessage("big clock", "hide");
    EXPECT_EQ(heard, Lines{"GameField:show targets"});
    EXPECT_FALSE(Big().IsVisible());
    EXPECT_TRUE(Working().IsVisible());
    EXPECT_EQ(Working().GetStartPos().x, 400);
    EXPECT_EQ(Working().GetStartPos().y, 300);
    frame = DrawWatches();
    EXPECT_EQ(frame.Scene(385, 285), RED);
    EXPECT_EQ(frame.Scene(685, 485), BLACK);

    // Still standing at 1 s, on the way at 1.8 s, home after two seconds.
    small->Update(1.0f);
    EXPECT_EQ(DrawWatches().Scene(385, 285), RED);
    small->Update(0.8f);
    frame = DrawWatches();
    EXPECT_NE(frame.Scene(385, 285), RED);
    EXPECT_NE(frame.Scene(685, 485), RED);
    small->Update(0.3f);
    frame = DrawWatches();
    EXPECT_EQ(frame.Scene(685, 485), RED);
    EXPECT_EQ(frame.Scene(385, 285), BLACK);
    // Settled in a timed level: the small icon below the time's place.
    EXPECT_EQ(frame.Scene(700, 470), GREEN);
}

TEST_F(ClockTest, TheTimeIsDrawnOnlyInTimedLevels)
{
    struct Case {
        const char* mode;
        bool relaxed;
        bool drawn;
    };
    const Case cases[] = {
        {"submersion", false, true},
        {"submersion", true, false},
        {"collector", true, false},
        {"goldrush", true, true},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        ShowSettled();
        SetTime(75);
        EXPECT_EQ(Working().GetTimeText(), "1:15");
        // "1:15" in white, 32 wide and 16 high, 30 above the watch's centre.
        Frame frame = DrawWatches();
        EXPECT_EQ(frame.Scene(700, 530), c.drawn ? WHITE : BLACK) << c.mode << (c.relaxed ? " relaxed" : "");
        EXPECT_EQ(frame.Scene(690, 524), c.drawn ? WHITE : BLACK) << c.mode;
        EXPECT_EQ(frame.Scene(720, 530), BLACK) << c.mode;
    }
}

TEST_F(ClockTest, LowTimeTurnsTheTimeWarmInPulses)
{
    ShowSettled();
    SetTime(12);
    EXPECT_FALSE(Working().IsTimeOut());
    // Below the 10 s of submersion the warning starts, still white.
    SetTime(9.9f);
    EXPECT_TRUE(Working().IsTimeOut());
    EXPECT_EQ(DrawWatches().Scene(700, 530), WHITE);
    // Two thirds of a second on: the warm colour in full, the size back at 1.
    SetTime(10.0f - 2.0f / 3.0f);
    EXPECT_NEAR(Working().GetTimeOutTime(), 2.0f / 3.0f, 1e-4);
    Frame frame = DrawWatches();
    EXPECT_TRUE(Near(frame.Scene(700, 530), 0xFFAA80u, 2)) << std::hex << frame.Scene(700, 530);
    EXPECT_EQ(frame.Scene(717, 530), BLACK);

    // A new mode setup ends it, and so does a new flight.
    MessageServer::SendMessage(WORKING, "Init");
    EXPECT_FALSE(Working().IsTimeOut());
    SetTime(5);
    EXPECT_TRUE(Working().IsTimeOut());
    MessageServer::SendMessage(WORKING, "show at position 10:20");
    EXPECT_FALSE(Working().IsTimeOut());
    EXPECT_EQ(Working().GetStartPos().x, 10);
    EXPECT_EQ(Working().GetStartPos().y, 20);

    // A relaxed level that is not a gold rush never warns.
    PermanentStorage::SetLocalBool("IsRelaxedMode", true);
    SetTime(1);
    EXPECT_FALSE(Working().IsTimeOut());
}

TEST_F(ClockTest, TheDrawQueryDrawsTheWatchAtOnce)
{
    ShowSettled();
    std::string answer = "unset";
    Frame frame = DrawFrame([&] { answer = MessageServer::SendMessageReply(WORKING, "Draw"); });
    EXPECT_EQ(answer, "");
    EXPECT_EQ(frame.Scene(685, 485), RED);
}

// Each refusal names the clock by the name it is heard by, and the text, view
// or mode it does not know.
TEST_F(ClockTest, UnknownTextsViewsAndModesAreFailedChecks)
{
    small = Build(ClockXml("small_icon", 700, 500, WORKING));
    const std::string clock = std::string("<ISpyClockControl> element \"") + WORKING + "\"";
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage(WORKING, "set time to 5"); }, "ISpyClockControl.cpp",
                        {clock, "message \"set time to 5\""}));
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessageReply(WORKING, "Size"); }, "ISpyClockControl.cpp",
                        {clock, "query \"Size\""}));
    mode.mode = "none";
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage(WORKING, "Init"); }, "ModeLook.cpp",
                        {"mode \"none\"", "while reading the " + clock}));
    mode.mode = "diver";
    small = ObjectSmartPointer<Control>();
    small = Build(ClockXml("medium", 700, 500, WORKING));
    MessageServer::SendMessage(WORKING, "show at position 0:0");
    // Found before anything is drawn.
    EXPECT_TRUE(Refuses([&] { small->Draw(); }, "ISpyClockControl.cpp", {clock, "view \"medium\""}));
}

TEST_F(ClockTest, EachModeHasItsTitle)
{
    struct Case {
        const char* mode;
        const char* title;
    };
    const Case cases[] = {{"submersion", "A"}, {"collector", "AA"}, {"diver", "AAA"}, {"goldrush", "AAAA"}};
    small = Build(ClockXml("small_icon", 700, 500, WORKING));
    for (const Case& c : cases) {
        mode.mode = c.mode;
        MessageServer::SendMessage(WORKING, "Init");
        EXPECT_EQ(Working().GetTitle(), c.title) << c.mode;
    }
}

// The title keeps to the middle two thirds of the watch (26 of the 40 red
// pixels), shrunk when a word is wider: in a timed level between the small
// icon and the time, in a relaxed one under the large icon.
TEST_F(ClockTest, TheTitleKeepsToTheDialsFace)
{
    struct Case {
        const char* mode;
        bool relaxed;
        float scale;
        // The title's middle row: its block is centred 2 above the watch's
        // centre in a timed level, 40 below it in a relaxed one.
        int row;
    };
    const Case cases[] = {
        {"submersion", false, 1.0f, 502},      {"collector", false, 1.0f, 502},  {"diver", false, 80.0f / 90, 502},
        {"goldrush", false, 80.0f / 120, 502}, {"diver", true, 80.0f / 90, 460},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        ShowSettled();
        SetTime(75);
        std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        EXPECT_EQ(Working().GetTitleLines(), std::vector<std::string>{Working().GetTitle()}) << label;
        EXPECT_NEAR(Working().GetTitleScale(), c.scale, 1e-4) << label;
        Frame frame = DrawWatches();
        EXPECT_EQ(frame.Scene(700, c.row), WHITE) << label;
        for (int x : {686, 714})
            EXPECT_NE(frame.Scene(x, c.row), WHITE) << label << " at " << x;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
