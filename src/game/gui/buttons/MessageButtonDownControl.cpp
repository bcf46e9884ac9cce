/*
 * Turns a completed press into one message, delayed until the button's release animation is over.
 * OnMouseUp marks the click as pending, Update sends it when the animation has stopped, and
 * meanwhile presses and moves are not passed to the base class.
 */
#include "game/gui/buttons/MessageButtonDownControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

MessageButtonDownControl::MessageButtonDownControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ButtonDownControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    _message = message->GetStringAttribute("value");
    _receiver = message->GetStringAttribute("receiver");
}

void MessageButtonDownControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (!_isClickPending)
        ButtonDownControl::OnMouseDown(e);
}

void MessageButtonDownControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!_isClickPending)
        ButtonDownControl::OnMouseMove(e);
}

void MessageButtonDownControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    // State and capture are both read before the base class handles the release, since that gives
    // up the capture and can change the state.
    bool wasPressed = GetState() == PRESSED;
    bool wasCaptured = e->IsMouseCaptured();
    ButtonDownControl::OnMouseUp(e);
    if (wasPressed && wasCaptured) {
        ASSERT_TEXT(!e->IsMouseCaptured(), "!mouseEvent->IsMouseCaptured()");
        _isClickPending = true;
    }
}

// The click goes out once the button has sprung back.
void MessageButtonDownControl::Update(float dt)
{
    // The base step comes first, so the message goes out in the very step that ends the animation.
    ButtonDownControl::Update(dt);
    if (_isClickPending && !IsAnimating()) {
        MessageServer::SendMessage(_receiver, _message);
        _isClickPending = false;
    }
}
