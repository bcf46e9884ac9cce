/*
 * Sends a configured message when a press and release on the button complete a click, leaving
 * pictures, state and capture to ButtonControl.
 */
#include "game/controls/forms/MessageButtonControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

MessageButtonControl::MessageButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ButtonControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    _message = message->GetStringAttribute("value");
    _receiver = message->GetStringAttribute("receiver");
}

// The click follows the return to Normal and its event message.
void MessageButtonControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    // Both facts are read first because the base handler returns the button to Normal and gives up
    // the capture; read afterwards, they could no longer tell a click from other releases.
    bool wasPressed = GetState() == PRESSED;
    bool wasCaptured = e->IsMouseCaptured();
    ButtonControl::OnMouseUp(e);
    if (wasPressed && wasCaptured) {
        ASSERT_TEXT(!e->IsMouseCaptured(), "!mouseEvent->IsMouseCaptured()");
        MessageServer::SendMessage(_receiver, _message);
    }
}
