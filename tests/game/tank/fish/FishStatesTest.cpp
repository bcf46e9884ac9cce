/*
 * Checks the rules by which a fish changes state, without any fish or tank. A state and an event
 * go into a static lookup that gives the next state and the reaction to carry out; further static
 * questions tell how a state treats its timer and what it becomes after loading. Only the last
 * test uses an object, which holds a current state and a stack of saved ones.
 */
#include "game/tank/fish/FishStates.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using S = FishStates;

} // namespace

TEST(FishStatesTest, TransitionTable)
{
    // A row reads: in this state, on this event, go to that state and react so. BREAK_OFF, for
    // example, takes STUDY to SWIM but leaves HIDE in HIDE, both with a new random target.
    struct Case {
        int state;
        S::Event event;
        int next;
        S::Reaction reaction;
    };
    const Case cases[] = {
        {S::SWIM, S::PATH_END, S::SWIM, S::NEW_RANDOM_TARGET},
        {S::STUDY, S::PATH_END, S::STUDY, S::NEXT_SCRIPT_LINE},
        {S::AROUND, S::PATH_END, S::AROUND, S::PASS_STUDY_POINT},
        {S::CURSOR_LOOK, S::PATH_END, S::CURSOR_LOOK, S::NEXT_SCRIPT_LINE},
        {S::CURSOR_LOVE, S::PATH_END, S::CURSOR_LOVE, S::PASS_STUDY_POINT},
        {S::HIDE, S::PATH_END, S::HIDE, S::NEXT_SCRIPT_LINE},
        {S::GROUP_PATH, S::PATH_END, S::GROUP_PATH, S::END_GROUP_PATH},
        {S::STUDY_BY_CLICK, S::PATH_END, S::STUDY_BY_CLICK, S::NEXT_SCRIPT_LINE},
        {S::ERRAND, S::PATH_END, S::ERRAND, S::NEXT_SCRIPT_LINE},
        {S::LEAVING, S::PATH_END, S::LEAVING, S::NEW_RANDOM_TARGET},
        {S::RELEASED, S::PATH_END, S::RELEASED, S::NEW_RANDOM_TARGET},

        {S::SWIM, S::TIMER_OUT, S::SWIM, S::NEXT_SCRIPT_LINE},
        {S::AROUND, S::TIMER_OUT, S::AROUND, S::NEXT_SCRIPT_LINE},
        {S::GROUP_PATH, S::TIMER_OUT, S::GROUP_PATH, S::NOTHING},
        {S::LEAVING, S::TIMER_OUT, S::LEAVING, S::REMOVE_FROM_TANK},
        {S::RELEASED, S::TIMER_OUT, S::RELEASED, S::NEXT_SCRIPT_LINE},

        {S::STUDY, S::BREAK_OFF, S::SWIM, S::NEW_RANDOM_TARGET},
        {S::AROUND, S::BREAK_OFF, S::SWIM, S::NEW_RANDOM_TARGET},
        {S::STUDY_BY_CLICK, S::BREAK_OFF, S::SWIM, S::NEW_RANDOM_TARGET},
        {S::HIDE, S::BREAK_OFF, S::HIDE, S::NEW_RANDOM_TARGET},
        {S::GROUP_PATH, S::BREAK_OFF, S::GROUP_PATH, S::NEW_RANDOM_TARGET},
    };
    for (const Case& c : cases) {
        S::Outcome o = S::On(c.state, c.event);
        // The label gives state and event as numbers, which point to the failing row.
        EXPECT_EQ(o.state, c.next) << c.state << "/" << c.event;
        EXPECT_EQ(o.reaction, c.reaction) << c.state << "/" << c.event;
    }
}

TEST(FishStatesTest, VisitsRunTheirTimerOnlyAtPathEnds)
{
    // Going by STATE_COUNT also covers states added later: until listed as a visit below, a new
    // one is expected to run its timer every frame.
    for (int state = 0; state < S::STATE_COUNT; ++state) {
        bool visit = state == S::STUDY || state == S::AROUND || state == S::HIDE || state == S::STUDY_BY_CLICK ||
                     state == S::ERRAND;
        EXPECT_EQ(S::TimerRunsEveryFrame(state), !visit) << state;
        EXPECT_EQ(S::IsCruising(state), state == S::SWIM || state == S::GROUP_PATH) << state;
        // Of all states only STUDY survives saving; a fish saved in any other comes back swimming.
        EXPECT_EQ(S::Restored(state), state == S::STUDY ? S::STUDY : S::SWIM) << state;
    }
}

TEST(FishStatesTest, UnknownStateFailsItsCheck)
{
    // One number above the valid states and one below, each with a valid event, so it is the state
    // that is refused.
    EXPECT_EQ(Refusal([] { S::On(11, S::PATH_END); }), "Assertion failed in FishStates.cpp");
    EXPECT_EQ(Refusal([] { S::On(-1, S::TIMER_OUT); }), "Assertion failed in FishStates.cpp");
}

TEST(FishStatesTest, SavedStatesComeBackLastFirst)
{
    FishStates states;
    // Popping with nothing saved answers false; the last lines show that the current state is then
    // kept.
    EXPECT_FALSE(states.PopState());
    states.SetState(S::HIDE);
    states.PushState();
    states.SetState(S::STUDY);
    states.PushState();
    states.SetState(S::GROUP_PATH);
    // STUDY was saved last and so returns first. GROUP_PATH was never pushed, so the pop simply
    // replaces it.
    EXPECT_TRUE(states.PopState());
    EXPECT_EQ(states.GetState(), S::STUDY);
    EXPECT_TRUE(states.PopState());
    EXPECT_EQ(states.GetState(), S::HIDE);
    EXPECT_FALSE(states.PopState());
    EXPECT_EQ(states.GetState(), S::HIDE);
}

} // namespace CZ_TEST_FILE
