#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/tree/FixedChildrenListControl.h"

// Input that a container's children must see but not act on: the press
// reaches them as already taken, the move with the mouse already handled,
// and the event leaves with its flags exactly as it came.
namespace BlockedInput {

inline void PassDown(FixedChildrenListControl& control, ObjectWeakPointer<MouseDownEvent> e)
{
    e->PushMouseCaptured();
    control.FixedChildrenListControl::OnMouseDown(e);
    e->PopMouseCaptured();
}

inline void PassMove(FixedChildrenListControl& control, ObjectWeakPointer<MouseMoveEvent> e)
{
    e->PushMouseHandled();
    control.FixedChildrenListControl::OnMouseMove(e);
    e->PopMouseHandled();
}

// To the children unchanged when open, blocked otherwise.
inline void PassDownIf(bool isOpen, FixedChildrenListControl& control, ObjectWeakPointer<MouseDownEvent> e)
{
    if (isOpen)
        control.FixedChildrenListControl::OnMouseDown(e);
    else
        PassDown(control, e);
}

inline void PassMoveIf(bool isOpen, FixedChildrenListControl& control, ObjectWeakPointer<MouseMoveEvent> e)
{
    if (isOpen)
        control.FixedChildrenListControl::OnMouseMove(e);
    else
        PassMove(control, e);
}

} // namespace BlockedInput
