#pragma once
#include <list>

// The behaviour state of a tank fish and the rules that drive it: what the
// fish does when its path ends, when its action timer runs out and when it
// breaks off, as one table of (state, event) -> (state, reaction). The fish
// carries out the reaction; commands set the state directly.
class FishStates {
public:
    enum State {
        SWIM = 0,
        STUDY = 1,
        AROUND = 2,
        CURSOR_LOOK = 3,
        CURSOR_LOVE = 4,
        HIDE = 5,
        GROUP_PATH = 6,
        STUDY_BY_CLICK = 7,
        ERRAND = 8,
        LEAVING = 9,
        RELEASED = 10,
    };
    static constexpr int STATE_COUNT = 11;

    enum Event {
        // The fish reached its target and nothing is queued.
        PATH_END,
        // The action timer of the current command has run out.
        TIMER_OUT,
        // The fish abandons what it does (a click, a flight, "stop if study").
        BREAK_OFF,
    };

    enum Reaction {
        NOTHING,
        // Take the next line of the behaviour script.
        NEXT_SCRIPT_LINE,
        // Swim to a new random point of the tank.
        NEW_RANDOM_TARGET,
        // Pass the study point (a plant, the cursor) again.
        PASS_STUDY_POINT,
        // The group path is over: leave the group, then "swim 1..2".
        END_GROUP_PATH,
        // The fish has left the tank: ask the tank to remove it.
        REMOVE_FROM_TANK,
    };

    struct Outcome {
        int state;
        Reaction reaction;
    };

    // The rule for the event in the state; a state outside the table fails the
    // check "false" and answers (state, NOTHING).
    static Outcome On(int state, Event event);
    // Whether the action timer runs on every frame, or only on frames on which
    // the path has ended (the fish finishes its visit first).
    static bool TimerRunsEveryFrame(int state);
    // The path may play its swim variants.
    static bool IsCruising(int state) { return state == SWIM || state == GROUP_PATH; }
    // A saved state comes back as study or as plain swimming.
    static int Restored(int savedState) { return savedState == STUDY ? STUDY : SWIM; }

    int GetState() const { return _state; }
    void SetState(int state) { _state = state; }
    // The state saved when a group path is joined, given back when it is left.
    void PushState() { _saved.push_back(_state); }
    // False (state unchanged) when nothing was saved.
    bool PopState();
    // A sold fish is the player's no longer, whatever a later order makes of
    // its state while the net carries it off: it is never saved again.
    void SetSold() { _sold = true; }
    bool IsSold() const { return _sold; }

private:
    int _state = SWIM;
    bool _sold = false;
    std::list<int> _saved;
};
