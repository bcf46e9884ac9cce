/*
 * Decides what a mouse event means for one control, from the event's handled and captured flags
 * and the control's own hold. Press captures the mouse, Move follows the capture while it lasts,
 * and Release gives it back. The answer is a single Change, and the control passes its look in
 * again at the next move. With the mouse free no hold may remain, which the assertions check.
 */
#include "game/gui/buttons/HoverPress.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"

HoverPress::Change HoverPress::Move(ObjectWeakPointer<MouseMoveEvent> e, Look look, bool isInside)
{
    // A control in front that already took the mouse hides this one.
    bool isOver = !e->IsMouseHandled() && isInside;
    if (e->IsMouseCaptured() && _held) {
        e->ConfirmCapture();
        return MoveWhileHolding(e, isOver);
    }
    if (e->IsMouseCaptured()) {
        // Another control took a press while the pointer rested here: the
        // hover goes as when the pointer leaves.
        if (look == Look::HOVERED)
            return Change::LEFT;
        if (isOver)
            e->SetMouseHandled();
        return Change::NONE;
    }
    ASSERT_TEXT(!_held, "!_isMouseCapturedByThis");
    // A passive control still marks the mouse handled, so that it hides what is behind it, but
    // sets no cursor and reports no change.
    if (look == Look::PASSIVE) {
        if (isOver)
            e->SetMouseHandled();
        return Change::NONE;
    }
    if (!isOver)
        return look == Look::HOVERED ? Change::LEFT : Change::NONE;
    e->SetMouseHandled();
    e->SetActiveCursor();
    return look == Look::HOVERED ? Change::NONE : Change::ENTERED;
}

HoverPress::Change HoverPress::MoveWhileHolding(ObjectWeakPointer<MouseMoveEvent> e, bool isOver)
{
    if (!_showsPress)
        return Change::NONE;
    if (isOver) {
        e->SetMouseHandled();
        e->SetPressedCursor();
    }
    // Only crossing the edge is reported. Press sets _heldInside to true, so the first move off
    // the control answers DRAGGED_OUT and further moves outside answer NONE.
    if (isOver == _heldInside)
        return Change::NONE;
    _heldInside = isOver;
    return isOver ? Change::DRAGGED_IN : Change::DRAGGED_OUT;
}

HoverPress::Change HoverPress::Press(ObjectWeakPointer<MouseDownEvent> e, bool takesIt, bool showsPress)
{
    ASSERT_TEXT(!_held, "!_isMouseCapturedByThis");
    if (e->IsMouseCaptured() || !takesIt)
        return Change::NONE;
    e->SetMouseCaptured(_life);
    _held = true;
    _showsPress = showsPress;
    _heldInside = true;
    return Change::PRESSED;
}

HoverPress::Change HoverPress::PressOnArea(ObjectWeakPointer<MouseDownEvent> e, bool isInside)
{
    // Tested ahead of Press, whose assertion would otherwise fail for a control that gets another
    // press while it holds one.
    if (e->IsMouseCaptured())
        return Change::NONE;
    return Press(e, isInside, false);
}

HoverPress::Change HoverPress::Release(ObjectWeakPointer<MouseUpEvent> e, bool isInside)
{
    if (!e->IsMouseCaptured()) {
        ASSERT_TEXT(!_held, "!_isMouseCapturedByThis");
        return Change::NONE;
    }
    // The capture belongs to another control here and is left for that one to release.
    if (!_held)
        return Change::NONE;
    e->ReleaseCapture();
    // The other two press flags may keep old values: IsHeldInside looks at _held first, and the
    // next Press sets them anew.
    _held = false;
    return isInside ? Change::RELEASED_INSIDE : Change::RELEASED_OUTSIDE;
}
