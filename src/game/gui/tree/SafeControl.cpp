#include "game/gui/tree/SafeControl.h"

#include "game/core/Assert.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/MouseWheelEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"

void SafeControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (e->IsMouseCaptured())
        return;
    ASSERT(!_isMouseCapturedByThis);
    if (!IsMouseIn())
        return;
    e->SetMouseCaptured();
    _isMouseCapturedByThis = true;
    OnCapturedMouseDown();
    _isPressed = true;
}

void SafeControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (e->IsMouseCaptured()) {
        if (_isMouseCapturedByThis) {
            e->ReleaseCapture();
            _isMouseCapturedByThis = false;
        }
    } else {
        ASSERT(!_isMouseCapturedByThis);
    }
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
    if (e->IsMouseCaptured()) {
        bool confirmedHere = false;
        if (_isMouseCapturedByThis) {
            e->ConfirmCapture();
            confirmedHere = true;
        }
        if (e->IsMouseHandled())
            _isMouseIn = false;
        else if (_isMouseIn)
            e->SetMouseHandled();
        FinishMove(e, confirmedHere || _isMouseIn);
        return;
    }
    ASSERT(!_isMouseCapturedByThis);
    if (e->IsMouseHandled()) {
        // Covered by a control in front: only the hover ends.
        if (!_isMouseIn && _wasMouseIn)
            OnMouseLeave();
        return;
    }
    if (_isMouseIn)
        e->SetMouseHandled();
    FinishMove(e, _isMouseIn);
}

void SafeControl::FinishMove(ObjectWeakPointer<MouseMoveEvent> e, bool showCursor)
{
    if (showCursor && WantsActiveCursor()) {
        if (_isMouseCapturedByThis && _isPressed)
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
