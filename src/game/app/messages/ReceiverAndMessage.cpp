/*
 * Both strings are read once, at construction, so Send can be repeated; MessageServer picks the
 * route from the receiver name.
 */
#include "game/app/messages/ReceiverAndMessage.h"

#include "game/app/messages/MessageServer.h"
#include "game/storage/xml/nodes/XmlElement.h"

ReceiverAndMessage::ReceiverAndMessage(ObjectSmartPointer<XmlElement> element)
    : _receiver(element->GetStringAttribute("receiver")), _message(element->GetStringAttribute("message"))
{
}

void ReceiverAndMessage::Send() const { MessageServer::SendMessage(_receiver, _message); }
