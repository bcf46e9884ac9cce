/*
 * Keeps one receiver and message until a drag or an "off" message. A non-empty _receiverName is
 * the armed state itself: ReceiveMessage sets or clears it, and OnMouseMove clears it when it
 * fires.
 */
#include "game/controls/forms/DragSensorControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/gui/events/MouseMoveEvent.h"

DragSensorControl::DragSensorControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

void DragSensorControl::ReceiveMessage(const std::string& message)
{
    std::string rest = message;
    if (String::IsHeadCut(rest, "on ")) {
        ASSERT(_receiverName == "");
        std::string::size_type slashPos = rest.find('/');
        ASSERT(slashPos != std::string::npos);
        if (slashPos == std::string::npos)
            return;
        // The first slash divides, so the message may hold more of them: "on Map/go/2" gives "Map"
        // and "go/2".
        _receiverName = rest.substr(0, slashPos);
        _message = rest.substr(slashPos + 1);
        ASSERT(_receiverName != "");
        ASSERT(_message != "");
    } else if (String::IsHeadCut(rest, "off ")) {
        ASSERT(_receiverName != "");
        // Only the receiver that is armed now may be named.
        ASSERT_TEXT(rest == _receiverName, "message == _receiverName");
        // _message can stay as it is, since it is read only while a receiver is set.
        _receiverName.clear();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

// Disarmed before sending, so that whoever hears the drag may arm it again.
void DragSensorControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!e->IsMouseCaptured() || e->IsMouseHandled() || _receiverName.empty())
        return;
    // The copy keeps the name for sending, as the member is wiped next.
    std::string receiver = _receiverName;
    _receiverName.clear();
    MessageServer::SendMessage(receiver, _message);
}
