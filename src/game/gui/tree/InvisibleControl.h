#pragma once
#include "game/core/geometry/Rect.h"
#include "game/gui/tree/Control.h"

#include <vector>

// Invisible areas that take the mouse: the controls behind them show no
// hover, and a surrounding control sees that a child took the mouse.
// "drawRect"="true" fills the areas in the current colour, to place them.
class InvisibleControl : public Control {
public:
    // The areas are the first "rect" child and every element after it.
    InvisibleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}

private:
    std::vector<Rect> _rects;
    bool _isDrawRect;
};
