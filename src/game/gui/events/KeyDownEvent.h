#pragma once
#include "game/gui/events/MouseMoveEvent.h"

// A key press (virtual-key code 1 to 255), handled by at most one control.
class KeyDownEvent : public MouseMoveEvent {
public:
    KeyDownEvent(Point position, bool isMouseCaptured, int key)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured), _key(key)
    {
    }

    int GetKey() const { return _key; }
    bool IsKeyHandled() const { return _isKeyHandled; }
    void SetKeyHandled();

private:
    int _key;
    bool _isKeyHandled = false;
};
