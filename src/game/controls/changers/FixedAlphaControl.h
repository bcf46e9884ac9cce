#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// Draws its children at the opacity of its "alphaMul" attribute (0 to 1),
// times the opacity already in force.
class FixedAlphaControl : public FixedChildrenListControl {
public:
    FixedAlphaControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;

private:
    float _alphaMul;
};
