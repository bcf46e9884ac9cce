/*
 * Drives a hidden-object level from its start to the player's exit and checks the field's state,
 * statistics, stored values and calls to its surroundings. A test first sets the mode, the parts
 * and the permanent storage, because MakeField builds the level from them. StartPlaying then gets
 * the clock running, and clicks, messages and Update steps move the field on. The level, penalty,
 * sound, script and message recorders keep what the field told them. Reading the sounds or
 * messages also empties that record, so a bare Heard() call discards what came before the step
 * under test.
 */
#include "FieldFixture.h"

#include "game/core/text/Float.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"

#include <string>

namespace CZ_TEST_FILE {

namespace {

// FIRST and SECOND each lie on an item to find, and finding both completes a level with a single
// set. NOWHERE hits nothing, so a click there is judged a miss.
const FPoint FIRST(100, 100);
const FPoint SECOND(300, 300);
const FPoint NOWHERE(500, 500);

// Each mode sets up its targets through a different level call and has its own start sound, while
// the seahorses, stored values and start messages are the same for all four. The comparisons are
// of whole lists, so an additional or reordered call fails too.
TEST_F(FieldTest, ALevelStartsWithTheTargetsOfItsModeAndThePlayersHints)
{
    struct Case {
        const char* mode;
        const char* targets;
        const char* sound;
    };
    const Case cases[] = {
        {"submersion", "SetSubmersion", "level_start_p"},
        {"collector", "SetCollector", "level_start_k"},
        {"diver", "StartDiver", "level_start_n"},
        {"goldrush", "SetGoldRush", "level_start_z"},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        // The name is removed so that the player counts as new in every round. The starting number
        // of hints is filled in for an undefined name; a value left by the previous round would
        // hide whether that happened.
        if (PermanentStorage::IsLocalNameDefined("nHints"))
            PermanentStorage::UndefLocalName("nHints");
        // A leftover amount from an earlier level. The check for 0 further down proves that
        // starting a level clears it, which a fresh storage could not show.
        PermanentStorage::SetLocalInt("temp:Level money", 77);
        ISpyFieldControl& f = MakeField();
        EXPECT_EQ(parts.levelName, "level");
        EXPECT_EQ(parts.itemCommonName, "itemCommon");
        EXPECT_EQ(Level().calls, (Lines{c.targets, "ShowHorses 3"})) << c.mode;
        EXPECT_EQ(sounds->Heard(), Lines{c.sound}) << c.mode;
        EXPECT_EQ(f.GetState(), ISpyFieldControl::PLAYING);
        EXPECT_TRUE(f.GetStat().IsGameTimerStopped());
        EXPECT_EQ(f.GetItemUpBubblesDelay(), 0.5f);
        EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 2) << "\"StartHints\" is stored for the player";
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:hints to find"), 3);
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 0);
        EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "none");
        EXPECT_EQ(Heard(), (Lines{"ISpyClockControl:Init", "FishContainerControl:init seahorses"}));
    }
    mode.mode = "none";
    // A mode outside the four is refused by an assertion while the field is being built, so no
    // half-prepared level comes out of it.
    EXPECT_EQ(Refusal([&] { MakeField(); }), "Assertion failed in ISpyStat.cpp");
}

// The guard on the timer sits in the mouse handlers and not in HandleClick. That is why tests that
// call Click directly can score even while the clock stands still.
TEST_F(FieldTest, ClicksCountOnlyWhileTheGameTimerRuns)
{
    ISpyFieldControl& f = MakeField();
    Click(NOWHERE);
    EXPECT_EQ(f.GetStat().GetMisses(), 1) << "HandleClick itself always judges";

    // Through the mouse: ignored before the timer and in its start delay.
    auto press = [&] {
        // The press event is built without a position, so the field judges it at the last place
        // the mouse moved to. The move has to come first.
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(500, 500, false));
        field->OnMouseMove(move);
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
        field->OnMouseDown(down);
    };
    press();
    MessageServer::SendMessage("GameField", "start timer");
    // One second after the start message the start delay is still running, so this press leaves
    // the count at 1. The next step brings the total to 2.5 s, the delay is over, and the press
    // makes it 2.
    field->Update(1);
    press();
    EXPECT_EQ(f.GetStat().GetMisses(), 1);
    field->Update(1.5f);
    press();
    EXPECT_EQ(f.GetStat().GetMisses(), 2);
    ObjectSmartPointer<MouseDownEvent> captured(new MouseDownEvent(true));
    field->OnMouseDown(captured);
    EXPECT_EQ(f.GetStat().GetMisses(), 2) << "a press another control holds";
}

// In a relaxed classic search, whose statistics pay the speed bonus.
TEST_F(FieldTest, AHitEarnsItsPriceWithARisingTextAndTheSpeedBonus)
{
    PermanentStorage::SetLocalBool("IsRelaxedMode", true);
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    sounds->Heard();
    script.speedBonus = 7;
    // The miss comes first so that the hit has something to forgive; otherwise a miss count of 0
    // would prove nothing.
    Click(NOWHERE);
    Click(FIRST);
    EXPECT_EQ(f.GetStat().GetHits(), 1);
    EXPECT_EQ(f.GetClickModerator().GetMissCount(), 0u) << "a hit forgives the misses";
    EXPECT_EQ(f.GetFoundGroupCount(), 1);
    EXPECT_EQ(Level().calls.back(), "OnGroupFound g0");
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 10) << "the price counts its own group";
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Speed bonus"), 7);
    EXPECT_EQ(f.GetFloatingTextCount(), 1u);
    EXPECT_EQ(f.GetBonusCount(), 1u);
    Lines heard = sounds->Heard();
    EXPECT_EQ(heard, (Lines{"wrong_click", "item_up_main"}));

    // With the script offering no bonus, the second find adds its price alone: 10 for the first
    // group and 20 for the second make 30.
    script.speedBonus = 0;
    field->Update(0.25f);
    Click(SECOND);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 30);
    EXPECT_EQ(f.GetBonusCount(), 1u) << "no bonus without a bonus";
    // The first find is now 0.25 + 0.3 = 0.55 s old, past the bubble delay of 0.5 s, while the
    // second is 0.3 s old. So one bubble is heard, not two.
    field->Update(0.3f);
    EXPECT_EQ(sounds->Heard(), (Lines{"item_up_main", "item_up_bubble"}))
        << "the second find, and the first one's bubble half a second after it";
    // The finds are now 2.05 s and 1.8 s old, and both rising texts have been removed.
    field->Update(1.5f);
    EXPECT_EQ(f.GetFloatingTextCount(), 0u);
}

// What the field shows as money is what the level pays: a quick find shows
// its speed bonus ("Speed bonus!" and "+$") and counts it for the statistics
// only in the levels whose statistics pay it, the relaxed classic search and
// dive; a timed level (and a relaxed collection) pays a bonus of its own.
TEST_F(FieldTest, AQuickFindShowsItsSpeedBonusOnlyWhereTheLevelPaysIt)
{
    struct Case {
        const char* mode;
        bool relaxed;
        bool paid;
    };
    const Case cases[] = {{"submersion", false, false}, {"diver", false, false}, {"collector", false, false},
                          {"submersion", true, true},   {"diver", true, true},   {"collector", true, false}};
    for (const Case& c : cases) {
        mode.mode = c.mode;
        // The flag is stored before MakeField, so that the new level starts in the relaxed or
        // timed form the case asks for.
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        ISpyFieldControl& f = MakeField();
        StartPlaying();
        script.speedBonus = 7;
        Click(FIRST);
        const std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        EXPECT_EQ(f.GetStat().GetHits(), 1) << label;
        EXPECT_EQ(f.GetFloatingTextCount(), 1u) << label << ": the find's own price";
        EXPECT_EQ(f.GetBonusCount(), c.paid ? 1u : 0u) << label;
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Speed bonus"), c.paid ? 7 : 0) << label;
    }
    PermanentStorage::SetLocalBool("IsRelaxedMode", false);
}

// The amount is kept with its fraction, and the stored integer is rounded from the exact sum. Two
// finds give 13.33 + 23.33 = 36.66, stored as 37. Adding up rounded prices would give 13 + 23 = 36
// and drift further with each find.
TEST_F(FieldTest, GoldRushMoneyIsKeptExactAndExpensiveFindsSayWow)
{
    mode.mode = "goldrush";
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    script.expensive = true;
    // The script offers a speed bonus on purpose. The single bonus text counted below is then the
    // "wow!", and the stored speed bonus stays 0 because gold rush does not pay one.
    script.speedBonus = 7;
    Click(FIRST);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 13) << "13.33 rounded";
    EXPECT_EQ(f.GetFloatingTextCount(), 0u);
    EXPECT_EQ(f.GetBonusCount(), 1u) << "the \"wow!\", no speed bonus";
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Speed bonus"), 0);
    script.expensive = false;
    Click(SECOND);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 37) << "13.33 + 23.33";
}

// Four misses without a hit between them bring the fish and set the miss count back to 0, so the
// next four bring them again. The statistics keep the full number of misses; it is the moderator's
// own count that starts over.
TEST_F(FieldTest, TheFourthMissBringsPenaltyFishButAClickOnAFishIsNoMiss)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Heard();
    for (int i = 0; i < 4; ++i)
        Click(NOWHERE);
    // The first time the persona explains, and the fish wait until it is closed.
    EXPECT_EQ(Penalty().calls, Lines{"SpawnFish waiting"});
    EXPECT_EQ(Heard(), Lines{"ISpyPersDialog:show ispy_badfishes"});
    EXPECT_TRUE(f.GetStat().IsGameTimerStopped());
    EXPECT_EQ(f.GetStat().GetMisses(), 4);
    EXPECT_EQ(f.GetClickModerator().GetMissCount(), 0u);
    // Closing the persona's message releases the fish that were spawned waiting. The following
    // spawn is recorded without "waiting", because no message holds it back.
    MessageServer::SendMessage("GameField", "persdialog is hidden");
    EXPECT_EQ(Penalty().calls.back(), "ReleaseFish");
    for (int i = 0; i < 4; ++i)
        Click(NOWHERE);
    EXPECT_EQ(Penalty().calls.back(), "SpawnFish") << "the message shows once per player";

    // The fish is placed exactly on an item. Eight misses have been counted so far, and the sum
    // stays 8, so this click became neither a hit nor a miss.
    Penalty().takes = FIRST;
    Click(FIRST);
    EXPECT_EQ(f.GetStat().GetMisses() + f.GetStat().GetHits(), 8) << "the fish takes the click, even over an item";

    // The position travels as text inside the message, written with the same float conversion the
    // storage uses and split at the colon. The 12.5 is recorded as 12.
    MessageServer::SendMessage("GameField", "Make penalty bubble at " + Float::ToStoredString(12.5f) + ":" +
                                                Float::ToStoredString(40));
    EXPECT_EQ(Penalty().calls.back(), "AddBubble 12:40");

    mode.mode = "goldrush";
    MakeField();
    StartPlaying();
    for (int i = 0; i < 4; ++i)
        Click(NOWHERE);
    EXPECT_TRUE(Penalty().calls.empty()) << "gold rush only forgets";
}

// Winning happens in two stages. The second find makes the field COMPLETE at the next update and
// starts the fireworks. STATISTICS follows once the fireworks are over and the found item has
// finished its flight.
TEST_F(FieldTest, AWonLevelEndsAfterItsFireworksInTheStatistics)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Click(FIRST);
    field->Update(1);
    Click(SECOND);
    Heard();
    field->Update(0.5f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::COMPLETE);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win");
    EXPECT_EQ(f.GetFinishCount(), 1u);
    EXPECT_TRUE(f.GetStat().IsFinishedGameTimer());

    // Three seconds in small steps are enough for the fireworks to end. The item still shown is
    // then the single thing that holds the field in COMPLETE.
    Level().foundItemShown = true;
    for (int i = 0; i < 30; ++i)
        field->Update(0.1f);
    EXPECT_EQ(f.GetFinishCount(), 0u);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::COMPLETE) << "the found item is still flying";
    Level().foundItemShown = false;
    field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::STATISTICS);
    // StartPlaying leaves 0.5 s on the game clock, and the updates of 1 s and 0.5 s before the win
    // bring it to 2.0. The three seconds of fireworks are not counted.
    EXPECT_EQ(PermanentStorage::GetLocalFloat("temp:level finish time"), 2.0f);
    EXPECT_EQ(script.calls.back(), "RoundLevelMoney");
    EXPECT_EQ(Heard(), Lines{"StatisticsControl:Init"});
}

TEST_F(FieldTest, ATimedOutLevelHandsTheScriptTheTimeLimitAsItsFinishTime)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Click(FIRST);
    // The clock goes from 0.5 to 60.5 s and then to 120.5 s, so the second step passes the limit
    // of 100 s. The finish time stored later is the limit itself, not the overshoot.
    field->Update(60);
    field->Update(60);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::COMPLETE);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "time");
    // The number of steps is bounded, so a field stuck in COMPLETE fails the next check instead of
    // hanging the test.
    for (int i = 0; i < 30 && f.GetState() == ISpyFieldControl::COMPLETE; ++i)
        field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::STATISTICS);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "time");
    // Not 0, which the level script would take for a record finish.
    EXPECT_EQ(PermanentStorage::GetLocalFloat("temp:level finish time"), 100.0f);
}

TEST_F(FieldTest, TheLastFindInTheStepTheTimeRunsOutWins)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Click(FIRST);
    field->Update(97);
    // The last item reports itself while the step that ends the time runs.
    Level().found = 2;
    field->Update(1);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::COMPLETE);
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win");
}

// Exit is obeyed in the STATISTICS state alone. It moves the field to LEFT, and that change of
// state is what makes a second Exit harmless to the player's money.
TEST_F(FieldTest, ExitCreditsTheMoneyOnceAndOnlyFromTheStatistics)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Click(FIRST);
    // The sum credited at the end is this total and not the running level money, which stands at
    // 10 after one find. The two values differ so that mixing them up would show.
    PermanentStorage::SetLocalInt("temp:Level money total", 250);
    MessageServer::SendMessage("GameField", "Exit");
    EXPECT_TRUE(lua.calls.empty()) << "no exit while playing";
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 1000);

    field->Update(200); // time out
    for (int i = 0; i < 30 && f.GetState() != ISpyFieldControl::STATISTICS; ++i)
        field->Update(0.1f);
    ASSERT_EQ(f.GetState(), ISpyFieldControl::STATISTICS);
    // The -1 would remain if the script were never called, so it cannot be mistaken for an amount
    // read from the storage.
    int moneyWhenTheScriptRan = -1;
    lua.onCall = [&] { moneyWhenTheScriptRan = PermanentStorage::GetLocalInt("Money"); };
    MessageServer::SendMessage("GameField", "Exit");
    MessageServer::SendMessage("GameField", "Exit"); // the OK button pressed twice
    EXPECT_EQ(lua.calls, Lines{"ISpyFunc:Exit"});
    EXPECT_EQ(moneyWhenTheScriptRan, 1000) << "the script runs before the money is added";
    // 1000 + 250, credited once. If the second press counted as well, this would be 1500.
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 1250);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money"), 0);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::LEFT);
    // The first item was found and the second was not. The list of missed items can still be read
    // after the field has been left.
    EXPECT_EQ(f.GetStat().GetNotFoundItems(), Lines{"item1"});
}

// A diver level runs through its sets in a cycle: PLAYING, DIVER_SET_DONE until the found item is
// gone, DIVER_TARGETS_SHOWN until the message that the targets are shown, then PLAYING with a
// fresh clock and that set's own limit. When no set is left, the cycle ends in COMPLETE.
TEST_F(FieldTest, ADiverHitStopsTheClockUntilTheNextSetIsShown)
{
    mode.mode = "diver";
    parts.diverSets = 2; // the first set and one more
    // An impossible time is stored beforehand, so that the last check can tell an untouched value
    // from one the field wrote.
    PermanentStorage::SetLocalFloat("temp:level finish time", -1);
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    MessageServer::SendMessage("GameField", "Targets are shown");
    EXPECT_EQ(f.GetState(), ISpyFieldControl::PLAYING) << "only in the state that waits for it";
    sounds->Heard();
    Click(FIRST);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::DIVER_SET_DONE);
    EXPECT_TRUE(f.GetStat().IsGameTimerStopped());
    EXPECT_EQ(Level().calls.back(), "ClearTargetMarks");

    Level().foundItemShown = true;
    field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::DIVER_SET_DONE) << "waits for the found item";
    Level().foundItemShown = false;
    field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::DIVER_TARGETS_SHOWN);
    EXPECT_EQ(Level().calls.back(), "ShowDiverTargets");
    EXPECT_EQ(sounds->Heard(), (Lines{"item_up_main", "diver_new_3"}));
    Heard();
    MessageServer::SendMessage("GameField", "Targets are shown");
    EXPECT_EQ(f.GetState(), ISpyFieldControl::PLAYING);
    EXPECT_EQ(f.GetStat().GetTimeLimit(), 20) << "the limit of the second set";
    EXPECT_EQ(f.GetStat().GetGameTime(), 0);
    EXPECT_EQ(Heard(), Lines{"ISpyPersDialog:show ispy_diver"});
    EXPECT_TRUE(f.GetStat().IsGameTimerStopped()) << "the clock waits while the persona explains the dive";

    // The clock is stopped by the persona at this point, but Click goes straight to the judging of
    // clicks, so the find still counts and finishes the last set.
    Click(SECOND);
    field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::COMPLETE) << "no set left";
    EXPECT_EQ(Level().calls.back(), "SetDiverDone");
    EXPECT_EQ(PermanentStorage::GetLocalString("temp:Exit type"), "win");
    for (int i = 0; i < 30 && f.GetState() == ISpyFieldControl::COMPLETE; ++i)
        field->Update(0.1f);
    EXPECT_EQ(f.GetState(), ISpyFieldControl::STATISTICS);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("temp:level finish time"), -1) << "not written in diver mode";
}

// Pause freezes the game clock, the level and the rising texts. Messages already scheduled, such
// as the bubble sound half a second after a find, are still delivered.
TEST_F(FieldTest, APausedFieldStandsStillButForItsDelayedMessages)
{
    ISpyFieldControl& f = MakeField();
    StartPlaying();
    Click(FIRST);
    sounds->Heard();
    int levelUpdates = Level().updates;
    MessageServer::SendMessage("GameField", "Pause");
    field->Update(1);
    // This is the half second StartPlaying leaves on the clock; the paused second was not added.
    EXPECT_EQ(f.GetStat().GetGameTime(), 0.5f);
    EXPECT_EQ(Level().updates, levelUpdates);
    EXPECT_EQ(f.GetFloatingTextCount(), 1u);
    EXPECT_EQ(sounds->Heard(), Lines{"item_up_bubble"});
    // Pausing a paused field and restarting a running one are errors of the caller and end in an
    // assertion. An unknown message fails in another way, with its text in the failure.
    EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("GameField", "Pause"); }),
              "Assertion failed in ISpyFieldMessages.cpp");
    MessageServer::SendMessage("GameField", "Continue");
    EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("GameField", "Restart"); }),
              "Assertion failed in ISpyFieldMessages.cpp");
    EXPECT_EQ(FailureOf([&] { MessageServer::SendMessage("GameField", "no such thing"); }),
              "Unknown message: no such thing");
}

// Drawing order decides what covers what, so the penalty layer has to come last to appear over the
// items.
TEST_F(FieldTest, TheFieldDrawsTheItemsFirstAndThePenaltyLayerOverThem)
{
    MakeField();
    parts.drawn.clear();
    DrawFrame([&] { field->Draw(); });
    EXPECT_EQ(parts.drawn, (Lines{"items", "penalty"}));
}

TEST_F(FieldTest, TheMouseIsClaimedOnlyWhilePlaying)
{
    ISpyFieldControl& f = MakeField();
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(10, 20, false));
    field->OnMouseMove(move);
    EXPECT_TRUE(move->IsMouseHandled());
    EXPECT_EQ(f.GetLastMousePos().x, 10);
    EXPECT_EQ(f.GetLastMousePos().y, 20);
    field->Update(200);
    StartPlaying();
    // 200 s exceed the time limit, so the level is over and the field leaves PLAYING.
    field->Update(200);
    ASSERT_NE(f.GetState(), ISpyFieldControl::PLAYING);
    ObjectSmartPointer<MouseMoveEvent> later(new MouseMoveEvent(30, 40, false));
    field->OnMouseMove(later);
    EXPECT_FALSE(later->IsMouseHandled());
    // The position is still followed after play has ended, although the event itself is left
    // unhandled for other controls.
    EXPECT_EQ(f.GetLastMousePos().x, 30);
}

} // namespace

} // namespace CZ_TEST_FILE
