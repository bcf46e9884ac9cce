#pragma once
#include "game/controls/masks/CommonChildrenMaskControl.h"
#include "game/core/geometry/Rect.h"

// The mask is the rectangle of its "mask" element (x, y, width, height,
// relative to the control).
class RectangleChildrenMaskControl : public CommonChildrenMaskControl {
public:
    RectangleChildrenMaskControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    bool IsMouseInMask() override;

private:
    Rect _mask;
};
