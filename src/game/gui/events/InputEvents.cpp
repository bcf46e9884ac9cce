/*
 * Marks key, character and wheel events as handled; each mark asserts that it is the first, so a
 * control must check the flag beforehand.
 */
#include "game/core/failure/Assert.h"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseWheelEvent.h"

void KeyDownEvent::SetKeyHandled()
{
    ASSERT(!_isKeyHandled);
    _isKeyHandled = true;
}

void CharEvent::SetCharHandled()
{
    ASSERT(!_isCharHandled);
    _isCharHandled = true;
}

void MouseWheelEvent::SetWheelHandled()
{
    ASSERT(!_isWheelHandled);
    _isWheelHandled = true;
}
