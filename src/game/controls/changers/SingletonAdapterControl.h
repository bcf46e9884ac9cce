#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// Gives its children a coordinate origin of their own: they compute their
// screen positions as if it stood at (0, 0), yet appear and take the mouse
// where they would inside an ordinary container at its place.
class SingletonAdapterControl : public FixedChildrenListControl {
public:
    using FixedChildrenListControl::FixedChildrenListControl;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    Point GetScreenPos() override { return Point(); }
};
