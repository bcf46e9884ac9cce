#include "game/app/ReceiverAndMessage.h"

#include "game/app/MessageServer.h"
#include "game/storage/xml/XmlElement.h"

ReceiverAndMessage::ReceiverAndMessage(ObjectSmartPointer<XmlElement> element)
    : _receiver(element->GetStringAttribute("receiver")), _message(element->GetStringAttribute("message"))
{
}

void ReceiverAndMessage::Send() const { MessageServer::SendMessage(_receiver, _message); }
