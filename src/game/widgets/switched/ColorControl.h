#pragma once
#include "game/core/geometry/Color.h"
#include "game/gui/tree/FixedChildrenListControl.h"

// A container that draws its children tinted by one colour ("color"); an
// alpha below 255 fades them by that share.
class ColorControl : public FixedChildrenListControl {
public:
    ColorControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;

private:
    Color _color;
};
