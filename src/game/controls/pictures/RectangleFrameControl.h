#pragma once
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/FixedChildrenListControl.h"

// Keeps its children inside a rectangle at its screen position ("width",
// "height"): their drawing is clipped to it and the mouse reaches them only
// inside it. The frame itself never takes anything.
class RectangleFrameControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    RectangleFrameControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    // The rectangle its children are clipped to, on the screen.
    Rect GetClipRect();

private:
    bool IsMouseInside();

    int _width;
    int _height;
};
