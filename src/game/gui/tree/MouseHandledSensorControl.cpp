/*
 * Compares the event's flags before and after the children's pass to see whether a child took the
 * mouse, and sends a message when the answer differs from the stored one.
 */
#include "game/gui/tree/MouseHandledSensorControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

MouseHandledSensorControl::MouseHandledSensorControl(ObjectWeakPointer<Control> parent,
                                                     ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    _receiver = message->GetStringAttribute("receiver");
    _activeMessage = message->GetStringAttribute("active");
    _normalMessage = message->GetStringAttribute("normal");
}

void MouseHandledSensorControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Read before the children run, since an earlier control may have set these flags already.
    bool wasHandled = e->IsMouseHandled();
    bool wasConfirmed = e->IsCaptureConfirmed();
    FixedChildrenListControl::OnMouseMove(e);
    // Without a capture, taking the mouse is enough. With one, the capture must also have been
    // confirmed during this pass, so a press held elsewhere does not count.
    bool newChildActive =
        !wasHandled && e->IsMouseHandled() && (!e->IsMouseCaptured() || (!wasConfirmed && e->IsCaptureConfirmed()));
    if (!_isChildActive && newChildActive) {
        _isChildActive = true;
        MessageServer::SendMessage(_receiver, _activeMessage);
    } else if (_isChildActive && !newChildActive) {
        _isChildActive = false;
        MessageServer::SendMessage(_receiver, _normalMessage);
    }
    ASSERT(_isChildActive == newChildActive);
}
