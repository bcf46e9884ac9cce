#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

// A rectangle of one colour ("rectangle" "width" and "height", "color"
// "value") under its children. It takes the presses and hovers inside it that
// no child takes, so the controls behind it do not see them.
class ColorRectangleControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    ColorRectangleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

private:
    bool IsMouseInside();

    Rect _rect;
    Color _color;
    HoverPress _press;
};
