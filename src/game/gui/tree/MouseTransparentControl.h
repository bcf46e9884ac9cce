#pragma once
#include "game/gui/tree/Control.h"

// A control that never takes the mouse: decorations and invisible holders.
class MouseTransparentControl : public Control {
public:
    using Control::Control;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
};
