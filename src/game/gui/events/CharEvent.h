#pragma once
#include "game/gui/events/MouseMoveEvent.h"

#include <string>

// A typed character, handled by at most one control: a byte of the input
// code page (code 0 to 255), or, for a character that page lacks, its UTF-8
// text (the code then 0).
class CharEvent : public MouseMoveEvent {
public:
    CharEvent(Point position, bool isMouseCaptured, unsigned char character)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured), _char(character)
    {
    }
    CharEvent(Point position, bool isMouseCaptured, std::string utf8)
        : MouseMoveEvent(position.x, position.y, isMouseCaptured), _char(0), _text(std::move(utf8))
    {
    }

    unsigned char GetChar() const { return _char; }
    // Empty for a byte of the code page.
    const std::string& GetText() const { return _text; }
    bool IsCharHandled() const { return _isCharHandled; }
    void SetCharHandled();

private:
    unsigned char _char;
    std::string _text;
    bool _isCharHandled = false;
};
