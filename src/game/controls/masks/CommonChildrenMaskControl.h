#pragma once
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

// Lets presses and hovers reach its children only inside a mask that each
// subclass defines; outside it the children see them as already taken.
// Drawing is not masked.
class CommonChildrenMaskControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    using FixedChildrenListControl::FixedChildrenListControl;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

    virtual bool IsMouseInMask() = 0;

protected:
    // The remembered mouse position relative to the control.
    Point GetMouseInControl() { return GetLastMousePos() - GetScreenPos(); }
};
