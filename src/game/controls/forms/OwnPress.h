#pragma once
#include "game/core/Assert.h"
#include "game/core/ObjectWeakPointer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"

// A press that a control takes for itself on its own area, after its children
// had their chance, and gives back on the matching release.
class OwnPress {
public:
    bool IsHeld() const { return _isMouseCapturedByThis; }

    void Take(ObjectWeakPointer<MouseDownEvent> e, bool isInside)
    {
        if (e->IsMouseCaptured())
            return;
        ASSERT(!_isMouseCapturedByThis);
        if (!isInside)
            return;
        e->SetMouseCaptured();
        _isMouseCapturedByThis = true;
    }

    void GiveBack(ObjectWeakPointer<MouseUpEvent> e)
    {
        if (!e->IsMouseCaptured()) {
            ASSERT(!_isMouseCapturedByThis);
            return;
        }
        if (_isMouseCapturedByThis) {
            e->ReleaseCapture();
            _isMouseCapturedByThis = false;
        }
    }

    // A held press is confirmed; otherwise the mouse over the area is marked
    // handled, so that the controls behind show no hover. True when it marked it.
    bool ConfirmOrHover(ObjectWeakPointer<MouseMoveEvent> e, bool isInside)
    {
        if (e->IsMouseCaptured() && _isMouseCapturedByThis) {
            e->ConfirmCapture();
            return false;
        }
        if (!e->IsMouseCaptured())
            ASSERT(!_isMouseCapturedByThis);
        if (e->IsMouseHandled() || !isInside)
            return false;
        e->SetMouseHandled();
        return true;
    }

private:
    bool _isMouseCapturedByThis = false;
};
