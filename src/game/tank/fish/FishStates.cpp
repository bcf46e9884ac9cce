#include "game/tank/fish/FishStates.h"

#include "game/core/failure/Assert.h"

namespace {

struct FishStateRow {
    FishStates::Reaction atPathEnd;
    FishStates::Reaction atTimerOut;
    bool timerEveryFrame;
};

// Indexed by state. A study, a hide, an errand and a study by click end at
// their first path end whatever is left of their timer, and that timer only
// runs while they wait at the end of a path; the leaving fish and the group
// path ignore their timer for the script.
const FishStateRow FISH_STATE_ROWS[FishStates::STATE_COUNT] = {
    /* SWIM           */ {FishStates::NEW_RANDOM_TARGET, FishStates::NEXT_SCRIPT_LINE, true},
    /* STUDY          */ {FishStates::NEXT_SCRIPT_LINE, FishStates::NEXT_SCRIPT_LINE, false},
    /* AROUND         */ {FishStates::PASS_STUDY_POINT, FishStates::NEXT_SCRIPT_LINE, false},
    /* CURSOR_LOOK    */ {FishStates::NEXT_SCRIPT_LINE, FishStates::NEXT_SCRIPT_LINE, true},
    /* CURSOR_LOVE    */ {FishStates::PASS_STUDY_POINT, FishStates::NEXT_SCRIPT_LINE, true},
    /* HIDE           */ {FishStates::NEXT_SCRIPT_LINE, FishStates::NEXT_SCRIPT_LINE, false},
    /* GROUP_PATH     */ {FishStates::END_GROUP_PATH, FishStates::NOTHING, true},
    /* STUDY_BY_CLICK */ {FishStates::NEXT_SCRIPT_LINE, FishStates::NEXT_SCRIPT_LINE, false},
    /* ERRAND         */ {FishStates::NEXT_SCRIPT_LINE, FishStates::NEXT_SCRIPT_LINE, false},
    /* LEAVING        */ {FishStates::NEW_RANDOM_TARGET, FishStates::REMOVE_FROM_TANK, true},
    /* RELEASED       */ {FishStates::NEW_RANDOM_TARGET, FishStates::NEXT_SCRIPT_LINE, true},
};

bool IsKnown(int state) { return 0 <= state && state < FishStates::STATE_COUNT; }

} // namespace

FishStates::Outcome FishStates::On(int state, Event event)
{
    ASSERT_TEXT(IsKnown(state), "false");
    if (!IsKnown(state))
        return {state, NOTHING};
    const FishStateRow& row = FISH_STATE_ROWS[state];
    switch (event) {
    case PATH_END: return {state, row.atPathEnd};
    case TIMER_OUT: return {state, row.atTimerOut};
    case BREAK_OFF:
        // Visits are given up; every other activity goes on from a new place.
        if (state == STUDY || state == AROUND || state == STUDY_BY_CLICK)
            return {SWIM, NEW_RANDOM_TARGET};
        return {state, NEW_RANDOM_TARGET};
    }
    return {state, NOTHING};
}

bool FishStates::TimerRunsEveryFrame(int state)
{
    return IsKnown(state) ? FISH_STATE_ROWS[state].timerEveryFrame : true;
}

bool FishStates::PopState()
{
    if (_saved.empty())
        return false;
    _state = _saved.back();
    _saved.pop_back();
    return true;
}
