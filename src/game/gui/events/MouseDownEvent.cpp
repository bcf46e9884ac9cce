/*
 * Records whether a press is taken and, if the taker names itself, by whom; every push of the
 * captured flag needs its pop before the event is destroyed.
 */
#include "game/gui/events/MouseDownEvent.h"

#include "game/core/failure/Assert.h"

MouseDownEvent::~MouseDownEvent() noexcept(false) { ASSERT(_isCapturedStack.empty()); }

void MouseDownEvent::SetMouseCaptured()
{
    ASSERT(!_isMouseCaptured);
    _isMouseCaptured = true;
}

void MouseDownEvent::SetMouseCaptured(const std::shared_ptr<const void>& taker)
{
    SetMouseCaptured();
    _taker = taker;
    // Kept apart from the weak pointer, because an expired one and one never set both look empty.
    _isTakerKnown = taker != nullptr;
}

void MouseDownEvent::ClaimTaker(const std::shared_ptr<const void>& taker)
{
    // A press that is free, or was taken without a name, stays without a known taker.
    if (!_isTakerKnown)
        return;
    _taker = taker;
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
