#include "game/app/messages/MessageReceiver.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const NULL_RECEIVER = "null";

const char* const UNHANDLED_HEAD = "Message ";
const char* const UNHANDLED_BY = " was not handled by receiver ";

} // namespace

MessageReceiver::MessageReceiver(ObjectSmartPointer<XmlElement> element)
{
    _receiverName = element->GetFirstChildElement("messageReceiver")->GetStringAttribute("name");
    ASSERT(_receiverName != "");
    if (_receiverName != NULL_RECEIVER && !_receiverName.empty())
        MessageServer::AddReceiver(_receiverName, ObjectWeakPointer<MessageReceiver>(this));
}

MessageReceiver::~MessageReceiver() noexcept(false)
{
    if (_receiverName == NULL_RECEIVER || _receiverName.empty())
        return;
    // A receiver whose registration was refused (a name already taken) must not
    // take the other one's entry with it.
    if (!MessageServer::IsReceiver(_receiverName))
        return;
    ObjectWeakPointer<MessageReceiver> registered = MessageServer::GetReceiver(_receiverName);
    if (registered.GetLinkInfo() != GetLinkInfo())
        return;
    MessageServer::RemoveReceiver(_receiverName, ObjectWeakPointer<MessageReceiver>(this));
}

void MessageReceiver::ReceiveMessage(const std::string& message) { ReportUnhandled(message); }

std::string MessageReceiver::ReceiveMessageReply(const std::string& query)
{
    ReportUnhandled(query);
    return "";
}

void MessageReceiver::ReportUnhandled(const std::string& text)
{
    REPORT_ERROR(UNHANDLED_HEAD + text + UNHANDLED_BY + _receiverName);
}
