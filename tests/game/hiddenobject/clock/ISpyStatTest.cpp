/*
 * Steps a level's statistics object through simulated seconds and checks its timer, its counters
 * and what it tells others. A test sets the mode and stored settings first, then calls MakeStat,
 * starts the timer and moves time on with Update. Two records show the effects: Heard() gives the
 * messages sent since it was last called, and script.calls gathers the calls to the level script
 * until a test clears it. Calls made in the wrong state, such as a second start, must end in a
 * failed check.
 */
#include "game/hiddenobject/statistics/StatFixture.h"

#include "game/core/text/Float.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <string>

namespace CZ_TEST_FILE {

namespace {

// The time is compared as text, so it has to go through the same float conversion as the message
// itself. The steps in these tests are whole or half seconds, which floats hold exactly.
std::string TimeLeft(float seconds) { return "ISpyClockControl:Set time to " + Float::ToStoredString(seconds); }

const char* const FLASH = "GameField:flash hint";

TEST_F(StatTest, TheTimeLimitAndTheTimingFollowTheModeAndTheRelaxedSetting)
{
    struct Case {
        const char* mode;
        bool relaxed;
        float limit;
        bool timed;
    };
    const Case cases[] = {
        {"submersion", false, 100, true}, {"submersion", true, 100, false}, {"collector", false, 60, true},
        {"collector", true, 60, false},   {"diver", false, 40, true},       {"diver", true, 40, false},
        {"goldrush", false, 30, true},    {"goldrush", true, 30, true},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        ISpyStat& s = MakeStat();
        EXPECT_EQ(s.GetTimeLimit(), c.limit) << c.mode;
        EXPECT_EQ(s.IsTimedLevel(), c.timed) << c.mode << (c.relaxed ? " relaxed" : "");
        // Run past the limit: a timed level stops there, a relaxed one runs on.
        s.StartGameTimer();
        // One step of limit + 5 crosses the limit. In submersion that is 105 s: timed, the game
        // time is cut to 100 and the clock is sent 0; relaxed, it stays 105 and the clock is sent
        // -5. Gold rush is cut at 30 even when relaxed.
        s.Update(c.limit + 5);
        EXPECT_EQ(s.IsFinishedGameTimer(), c.timed) << c.mode;
        EXPECT_EQ(s.GetGameTime(), c.timed ? c.limit : c.limit + 5) << c.mode;
        EXPECT_EQ(Heard().back(), TimeLeft(c.timed ? 0 : -5)) << c.mode;
    }

    mode.mode = "none";
    // An unknown mode is refused while the object is being made, before any timer call.
    EXPECT_TRUE(Refuses([&] { MakeStat(); }, "ISpyStat.cpp", {"mode \"none\""}));
}

TEST_F(StatTest, TheClocksStandUntilStartedAndThroughTheStartDelay)
{
    ISpyStat& s = MakeStat();
    s.Update(1);
    EXPECT_EQ(s.GetGameTime(), 0);
    EXPECT_TRUE(Heard().empty()) << "a stopped timer tells the clock nothing";
    EXPECT_FALSE(s.IsGameTimerRunning());

    s.StartGameTimer();
    s.AddStartDelay(2);
    EXPECT_FALSE(s.IsGameTimerRunning()) << "clicks wait for the delay";
    s.Update(1);
    // The second step uses up the 2 s delay exactly. It still adds no time, yet the timer counts
    // as running straight after it.
    s.Update(1);
    EXPECT_EQ(s.GetGameTime(), 0);
    EXPECT_EQ(s.GetPlayClock(), 0);
    EXPECT_EQ(Heard(), (Lines{TimeLeft(100), TimeLeft(100)})) << "the full limit shows while the delay runs";
    EXPECT_TRUE(s.IsGameTimerRunning());

    s.Update(0.5f);
    EXPECT_EQ(s.GetGameTime(), 0.5f) << "the first step after the delay counts whole";
    EXPECT_EQ(s.GetPlayClock(), 0.5f);
    EXPECT_EQ(Heard(), Lines{TimeLeft(99.5f)});

    s.SetGameTimerStopped(true);
    s.Update(1);
    EXPECT_EQ(s.GetGameTime(), 0.5f);
    EXPECT_TRUE(Heard().empty());
    s.SetGameTimerStopped(false);
    // Stopping and releasing the timer does not undo its start, so starting again is refused.
    EXPECT_EQ(Refusal([&] { s.StartGameTimer(); }), "Assertion failed in ISpyStat.cpp");
}

TEST_F(StatTest, TheHintFlashTimerAsksTheScriptAtTheStartOnExpiryAndOnAHit)
{
    ISpyStat& s = MakeStat();
    EXPECT_EQ(script.calls, Lines{"Clicks_Init"});
    script.calls.clear();
    s.StartGameTimer();
    EXPECT_EQ(s.GetTimeToHintFlash(), 3);
    s.Update(2);
    s.Update(1);
    EXPECT_EQ(Heard(), (Lines{TimeLeft(98), TimeLeft(97)})) << "exactly 0 left is not yet expired";
    // The flash is due only below zero: 3 - 2 - 1 leaves 0, and this half second takes it to -0.5.
    // The flash goes out before the time message, and the script is asked again with 0, not with
    // the overshoot.
    s.Update(0.5f);
    EXPECT_EQ(Heard(), (Lines{FLASH, TimeLeft(96.5f)}));
    EXPECT_EQ(s.GetTimeToHintFlash(), 3);

    // One second off the renewed 3 leaves 2, the value the hit passes on; the hit itself is
    // reported at game time 4.5.
    s.Update(1);
    s.AddHit();
    EXPECT_EQ(s.GetTimeToHintFlash(), 5) << "a hit hands the script the time still left";
    EXPECT_EQ(script.calls, (Lines{"Clicks_GetTimeToHintFlash 0", "Clicks_GetTimeToHintFlash 0", "Clicks_AddHit 4.5",
                                   "Clicks_GetTimeToHintFlash 2"}));
}

TEST_F(StatTest, ATimeOutFinishesTheTimerAtTheLimitAndCountsAsLate)
{
    ISpyStat& s = MakeStat();
    s.StartGameTimer();
    s.Update(60);
    s.Update(60);
    EXPECT_TRUE(s.IsFinishedGameTimer());
    EXPECT_EQ(s.GetGameTime(), 100);
    EXPECT_EQ(s.GetPlayClock(), 60) << "the step that ran out adds no play time";
    // The level script reads the finish time as the player's speed.
    EXPECT_EQ(s.GetFinishTime(), 100);
    EXPECT_FALSE(s.IsFinishedInTime());
    // Empties the record, so that the check below sees only what the next step sends.
    Heard();
    s.Update(1);
    EXPECT_TRUE(Heard().empty()) << "a finished timer is silent";
    EXPECT_EQ(Refusal([&] { s.FinishGameTimer(); }), "Assertion failed in ISpyStat.cpp");
}

TEST_F(StatTest, AFinishInsideTheLimitKeepsItsTime)
{
    ISpyStat& s = MakeStat();
    // Both results exist only once the timer has finished; asking earlier is a failed check.
    EXPECT_EQ(Refusal([&] { s.GetFinishTime(); }), "Assertion failed in ISpyStat.cpp");
    EXPECT_EQ(Refusal([&] { s.IsFinishedInTime(); }), "Assertion failed in ISpyStat.cpp");
    s.StartGameTimer();
    s.Update(40);
    s.FinishGameTimer();
    EXPECT_EQ(s.GetFinishTime(), 40);
    EXPECT_TRUE(s.IsFinishedInTime());
    s.Update(1);
    EXPECT_EQ(s.GetGameTime(), 40);
}

TEST_F(StatTest, HitsMissesAndHintsAreCountedWithTheirTimes)
{
    ISpyStat& s = MakeStat();
    s.StartGameTimer();
    s.Update(1);
    s.AddMiss();
    s.Update(1);
    s.AddHit();
    s.AddHit();
    s.Update(2);
    s.AddHintHit();
    s.AddMiss();
    EXPECT_EQ(s.GetHits(), 2);
    EXPECT_EQ(s.GetMisses(), 2);
    EXPECT_EQ(s.GetHintHits(), 1);
    EXPECT_EQ(s.GetLastHitTime(), 2);
    EXPECT_EQ(s.GetLastHintTime(), 4);
    // Keeps just the counting calls, leaving out the setup and hint flash ones. Each carries the
    // game time of its event. The hint hit at 4 s adds no such call and leaves the last hit time
    // at 2.
    Lines counted;
    for (const std::string& call : script.calls)
        if (call.rfind("Clicks_Add", 0) == 0)
            counted.push_back(call);
    EXPECT_EQ(counted, (Lines{"Clicks_AddMiss 1", "Clicks_AddHit 2", "Clicks_AddHit 2", "Clicks_AddMiss 4"}));
}

TEST_F(StatTest, AResetStartsTheLevelAfreshWithThePlayersHints)
{
    ISpyStat& s = MakeStat();
    EXPECT_EQ(s.GetStartHints(), 2) << "no \"nHints\" yet: \"StartHints\"";
    s.StartGameTimer();
    s.Update(10);
    s.AddHit();
    s.AddMiss();
    s.AddHintHit();
    s.AddHintedItem("h1");
    s.AddNotFoundItem("n1");
    s.FinishGameTimer();
    // Stored after the object was made, so the 7 below shows that Reset reads the hints again.
    PermanentStorage::SetLocalInt("nHints", 7);
    script.calls.clear();

    s.Reset();
    EXPECT_EQ(script.calls, Lines{"Clicks_Init"});
    EXPECT_EQ(s.GetStartHints(), 7);
    EXPECT_EQ(s.GetHits() + s.GetMisses() + s.GetHintHits(), 0);
    EXPECT_EQ(s.GetGameTime() + s.GetPlayClock() + s.GetLastHitTime() + s.GetLastHintTime(), 0);
    EXPECT_TRUE(s.IsGameTimerStopped());
    EXPECT_FALSE(s.IsFinishedGameTimer());
    EXPECT_TRUE(s.GetHintedItems().empty());
    EXPECT_TRUE(s.GetNotFoundItems().empty());
    EXPECT_EQ(s.GetRecordFileName(), "") << "the record is off";
}

TEST_F(StatTest, EachDiverSetRunsFromZeroOnTheLimitOfTheHitsSoFar)
{
    mode.mode = "diver";
    ISpyStat& s = MakeStat();
    s.StartGameTimer();
    // Uses 30 of the first set's 40 s; without the return to zero, the next limit of 20 would
    // already be passed.
    s.Update(30);
    for (int hit = 1; hit <= 3; ++hit) {
        s.AddHit();
        s.SetGameTimerStopped(true);
        s.StartNextDiverSet();
        EXPECT_EQ(s.GetGameTime(), 0);
        EXPECT_EQ(s.GetTimeLimit(), hit == 1 ? 20 : hit == 2 ? 10 : 5) << hit;
    }
    // No call releases the stop set in the loop: starting the next set does that, so 6 s run
    // against the limit of 5 and are cut there.
    s.Update(6);
    EXPECT_TRUE(s.IsFinishedGameTimer());
    EXPECT_EQ(s.GetGameTime(), 5);
    // A finished timer cannot go on to another set.
    EXPECT_EQ(Refusal([&] { s.StartNextDiverSet(); }), "Assertion failed in ISpyStat.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
