#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// An item placed by the sequence parent it is built in; it must have no
// position of its own.
class SequentialChildControl : public FixedChildrenListControl {
public:
    SequentialChildControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    Point GetInParentPos() const { return _position; }
    void SetInParentPos(Point position) { _position = position; }
};
