/*
 * Runs HoverPress through tables of mouse steps and checks, after each one, the reported change,
 * the handled flag and the cursor. Clickable stands between the two: it builds the mouse event a
 * step calls for, hands it to HoverPress and keeps the hover state that the next call needs. The
 * cursor comes back another way, through one shared Cursor installed on MouseMoveEvent, which must
 * be in place before the first step and is taken off at the end.
 */
#include "game/app/frame/Cursor.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Change = HoverPress::Change;
using Look = HoverPress::Look;

// What happens to the mouse in one step of a case.
enum class Act {
    MOVE,
    // A move that a control in front already marked handled.
    MOVE_HIDDEN,
    // A move while another control holds the press.
    MOVE_TAKEN,
    PRESS,
    // A press another control took first.
    PRESS_TAKEN,
    RELEASE,
};

// One row of a case: the act and whether the pointer is inside go in, the other three fields are
// what must come out.
struct Step {
    Act act;
    bool inside;
    Change change;
    // The move left marked handled by this control, and the cursor the step chose.
    bool handled;
    Cursor::Picture cursor;
};

struct Outcome {
    Change change;
    bool handled;
};

// A control as the buttons use the logic: it hovers where it is drawn, takes
// a press while hovered, and its press shows itself.
class Clickable {
public:
    explicit Clickable(bool passive, bool showsPress) : _passive(passive), _showsPress(showsPress) {}

    // Turns a step into the event and flags HoverPress expects, then follows its answer. Checks
    // that hold for any step of a kind sit here, so the tables need not repeat them.
    Outcome Do(const Step& step)
    {
        switch (step.act) {
        case Act::MOVE:
        case Act::MOVE_HIDDEN:
        case Act::MOVE_TAKEN: {
            // A held press travels in the event as captured, whether this control or another one
            // holds it; HoverPress has to tell the two apart by its own state.
            bool captured = step.act == Act::MOVE_TAKEN || _hoverPress.IsHeld();
            ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(0, 0, captured));
            if (step.act == Act::MOVE_HIDDEN)
                e->SetMouseHandled();
            // _hovered must follow ENTERED and LEFT, because the next CurrentLook and the next
            // press are worked out from it. DRAGGED_OUT leaves it set, so a release outside is
            // followed by LEFT on the next move.
            Change change = _hoverPress.Move(e, CurrentLook(), step.inside);
            if (change == Change::ENTERED)
                _hovered = true;
            if (change == Change::LEFT)
                _hovered = false;
            if (captured && _hoverPress.IsHeld()) {
                EXPECT_TRUE(e->IsCaptureConfirmed()) << "a held press is confirmed at every move";
            }
            // A hidden move arrives already marked, so its flag says nothing about this control
            // and is reported as false.
            return {change, e->IsMouseHandled() && step.act != Act::MOVE_HIDDEN};
        }
        case Act::PRESS:
        case Act::PRESS_TAKEN: {
            ObjectSmartPointer<MouseDownEvent> e(new MouseDownEvent(step.act == Act::PRESS_TAKEN));
            // A press counts only where the control is both hovered and under the pointer: a press
            // inside with no earlier move passes false and gives NONE.
            Change change = _hoverPress.Press(e, _hovered && step.inside, _showsPress);
            EXPECT_EQ(e->IsMouseCaptured(), step.act == Act::PRESS_TAKEN || change == Change::PRESSED);
            return {change, false};
        }
        case Act::RELEASE: {
            // Taken before Release, which ends the hold that the check below asks about.
            bool wasHeld = _hoverPress.IsHeld();
            // The event starts out captured, so a flag still set afterwards shows that a control
            // that held nothing left it alone.
            ObjectSmartPointer<MouseUpEvent> e(new MouseUpEvent(true));
            Change change = _hoverPress.Release(e, step.inside);
            EXPECT_EQ(e->IsMouseCaptured(), !wasHeld) << "only the holder gives the press back";
            return {change, false};
        }
        }
        return {Change::NONE, false};
    }

    bool IsHeld() const { return _hoverPress.IsHeld(); }

private:
    // Passive wins over the hover state, so such a control is never reported as HOVERED or IDLE.
    Look CurrentLook() const { return _passive ? Look::PASSIVE : (_hovered ? Look::HOVERED : Look::IDLE); }

    HoverPress _hoverPress;
    bool _passive;
    bool _showsPress;
    bool _hovered = false;
};

struct Case {
    const char* name;
    bool passive;
    bool showsPress;
    std::vector<Step> steps;
};

// NORMAL is also what the cursor is reset to before each step, so in the table it stands equally
// for a step that chooses no cursor.
constexpr Cursor::Picture NORMAL = Cursor::NORMAL;
constexpr Cursor::Picture ACTIVE = Cursor::ACTIVE;
constexpr Cursor::Picture PRESSED = Cursor::PRESSED;

} // namespace

TEST(HoverPressTest, EachEventChangesTheLookAndTheFlagsAsAgreed)
{
    const Case cases[] = {
        {"enter, stay, leave",
         false,
         true,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::MOVE, true, Change::NONE, true, ACTIVE},
          {Act::MOVE, false, Change::LEFT, false, NORMAL},
          {Act::MOVE, false, Change::NONE, false, NORMAL}}},
        {"a control in front hides it",
         false,
         true,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::MOVE_HIDDEN, true, Change::LEFT, false, NORMAL},
          {Act::MOVE_HIDDEN, true, Change::NONE, false, NORMAL}}},
        {"press inside, release inside",
         false,
         true,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::PRESS, true, Change::PRESSED, false, NORMAL},
          {Act::MOVE, true, Change::NONE, true, PRESSED},
          {Act::RELEASE, true, Change::RELEASED_INSIDE, false, NORMAL}}},
        {"dragged out and back in, released outside",
         false,
         true,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::PRESS, true, Change::PRESSED, false, NORMAL},
          {Act::MOVE, false, Change::DRAGGED_OUT, false, NORMAL},
          {Act::MOVE, false, Change::NONE, false, NORMAL},
          {Act::MOVE, true, Change::DRAGGED_IN, true, PRESSED},
          {Act::MOVE, false, Change::DRAGGED_OUT, false, NORMAL},
          {Act::RELEASE, false, Change::RELEASED_OUTSIDE, false, NORMAL},
          {Act::MOVE, false, Change::LEFT, false, NORMAL}}},
        {"no press without a hover first",
         false,
         true,
         {{Act::PRESS, true, Change::NONE, false, NORMAL},
          {Act::RELEASE, true, Change::NONE, false, NORMAL},
          {Act::MOVE, false, Change::NONE, false, NORMAL},
          {Act::PRESS, false, Change::NONE, false, NORMAL}}},
        {"capture lost to another control lets go of the hover",
         false,
         true,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::PRESS_TAKEN, true, Change::NONE, false, NORMAL},
          {Act::MOVE_TAKEN, true, Change::LEFT, false, NORMAL},
          // It only covers what is behind it until the press comes back.
          {Act::MOVE_TAKEN, true, Change::NONE, true, NORMAL},
          {Act::MOVE_TAKEN, false, Change::NONE, false, NORMAL},
          {Act::RELEASE, true, Change::NONE, false, NORMAL},
          {Act::MOVE, true, Change::ENTERED, true, ACTIVE}}},
        {"a passive control covers but never hovers",
         true,
         true,
         {{Act::MOVE, true, Change::NONE, true, NORMAL},
          {Act::MOVE, false, Change::NONE, false, NORMAL},
          {Act::MOVE_TAKEN, true, Change::NONE, true, NORMAL},
          {Act::PRESS, true, Change::NONE, false, NORMAL}}},
        {"a press that does not show itself is only held",
         false,
         false,
         {{Act::MOVE, true, Change::ENTERED, true, ACTIVE},
          {Act::PRESS, true, Change::PRESSED, false, NORMAL},
          {Act::MOVE, false, Change::NONE, false, NORMAL},
          {Act::MOVE, true, Change::NONE, false, NORMAL},
          {Act::RELEASE, true, Change::RELEASED_INSIDE, false, NORMAL}}},
    };
    ObjectSmartPointer<Cursor> shared(new Cursor(Cursor::WithoutPictures()));
    MouseMoveEvent::SetCursor(shared);
    for (const Case& c : cases) {
        // A new control for each case, since hover and press state carry over from step to step.
        Clickable control(c.passive, c.showsPress);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            // Without this reset the picture chosen by an earlier step would pass for this one's.
            shared->SetCurrent(Cursor::NORMAL);
            Outcome outcome = control.Do(step);
            EXPECT_EQ(outcome.change, step.change) << where;
            EXPECT_EQ(outcome.handled, step.handled) << where;
            EXPECT_EQ(shared->GetCurrent(), step.cursor) << where;
        }
        EXPECT_FALSE(control.IsHeld()) << c.name << ": every case ends with the press given back";
    }
    // The cursor is set for the whole event class and would otherwise outlast this test.
    MouseMoveEvent::SetCursor(ObjectWeakPointer<Cursor>());
}

} // namespace CZ_TEST_FILE
