#pragma once
#include "game/gui/events/MouseMoveEvent.h"

// One wheel step; up is away from the user.
class MouseWheelEvent : public MouseMoveEvent {
public:
    MouseWheelEvent(Point position, bool isMouseCaptured, bool isUp)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured), _isUp(isUp)
    {
    }

    bool IsUp() const { return _isUp; }
    bool IsWheelHandled() const { return _isWheelHandled; }
    void SetWheelHandled();

private:
    bool _isUp;
    bool _isWheelHandled = false;
};
