#pragma once
#include "game/core/objects/Interface.h"

// A left release going down the tree; the control that took the press
// releases the capture.
class MouseUpEvent : public Interface {
public:
    explicit MouseUpEvent(bool isMouseCaptured) : _isMouseCaptured(isMouseCaptured) {}

    bool IsMouseCaptured() const { return _isMouseCaptured; }
    void ReleaseCapture();

private:
    bool _isMouseCaptured;
};
