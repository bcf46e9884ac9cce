#pragma once
#include "game/gui/events/MouseMoveEvent.h"

// A right-button change, at the last mouse position.
class RightMouseButtonEvent : public MouseMoveEvent {
public:
    RightMouseButtonEvent(Point position, bool isMouseCaptured)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured)
    {
    }
};
