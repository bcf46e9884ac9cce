#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// Turns its children about a centre ("center" x, y, relative to its screen
// position) by an angle ("angle" "value" in "units" "radians" or "degrees"),
// and turns the mouse back by the same angle before they see it.
class RotationControl : public FixedChildrenListControl {
public:
    RotationControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

private:
    Point _center;
    float _angle = 0;
};
