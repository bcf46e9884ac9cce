#include "game/gui/events/MouseDownEvent.h"

#include "game/core/failure/Assert.h"

MouseDownEvent::~MouseDownEvent() noexcept(false) { ASSERT(_isCapturedStack.empty()); }

void MouseDownEvent::SetMouseCaptured()
{
    ASSERT(!_isMouseCaptured);
    _isMouseCaptured = true;
}

void MouseDownEvent::PushMouseCaptured()
{
    _isCapturedStack.push(_isMouseCaptured);
    _isMouseCaptured = true;
}

void MouseDownEvent::PopMouseCaptured()
{
    ASSERT(!_isCapturedStack.empty());
    if (_isCapturedStack.empty())
        return;
    _isMouseCaptured = _isCapturedStack.top();
    _isCapturedStack.pop();
}
