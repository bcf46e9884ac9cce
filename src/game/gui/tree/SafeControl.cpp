#include "game/gui/tree/SafeControl.h"

#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/MouseWheelEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"

void SafeControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // A press another control took does not ask whether the mouse is in.
    if (e->IsMouseCaptured())
        return;
    if (_press.PressOnArea(e, IsMouseIn()) != HoverPress::Change::PRESSED)
        return;
    OnCapturedMouseDown();
    _isPressed = true;
}

void SafeControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    _press.Release(e);
    OnCapturedMouseUp();
    _isPressed = false;
}

void SafeControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    if (e.IsKindOf<KeyDownEvent>()) {
        ObjectWeakPointer<KeyDownEvent> key = e.DynamicCast<KeyDownEvent>();
        if (!key->IsKeyHandled() && OnKeyDown(key->GetKey()))
            key->SetKeyHandled();
    }
    _isMouseIn = IsMouseIn();
    bool covered = e->IsMouseHandled();
    bool captured = e->IsMouseCaptured();
    // Confirms the press this control holds, and covers what is behind it.
    _press.Move(e, HoverPress::Look::PASSIVE, _isMouseIn);
    if (captured) {
        if (covered)
            _isMouseIn = false;
        else if (_isMouseIn && _press.IsHeld())
            e->SetMouseHandled(); // its own press covers what is behind it too
        FinishMove(e, _press.IsHeld() || _isMouseIn);
        return;
    }
    if (covered) {
        // Covered by a control in front: only the hover ends.
        if (!_isMouseIn && _wasMouseIn)
            OnMouseLeave();
        return;
    }
    FinishMove(e, _isMouseIn);
}

void SafeControl::FinishMove(ObjectWeakPointer<MouseMoveEvent> e, bool showCursor)
{
    if (showCursor && WantsActiveCursor()) {
        if (_press.IsHeld() && _isPressed)
            e->SetPressedCursor();
        else
            e->SetActiveCursor();
    }
    if (e.IsKindOf<RightButtonDownEvent>())
        OnRightButtonDown();
    else if (e.IsKindOf<MouseWheelEvent>())
        OnMouseWheel(e.DynamicCast<MouseWheelEvent>()->IsUp() ? 1 : -1);
    if (!_isMouseIn && _wasMouseIn)
        OnMouseLeave();
    _wasMouseIn = _isMouseIn;
}
