#pragma once
#include "game/gui/events/MouseMoveEvent.h"

// A typed character (code 0 to 255), handled by at most one control.
class CharEvent : public MouseMoveEvent {
public:
    CharEvent(Point position, bool isMouseCaptured, unsigned char character)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured), _char(character)
    {
    }

    unsigned char GetChar() const { return _char; }
    bool IsCharHandled() const { return _isCharHandled; }
    void SetCharHandled();

private:
    unsigned char _char;
    bool _isCharHandled = false;
};
