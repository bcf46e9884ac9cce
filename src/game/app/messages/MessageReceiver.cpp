#include "game/app/messages/MessageReceiver.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const NULL_RECEIVER = "null";

// Code page 1251 text: "Сообщение " + text + " не обработано получателем " + name.
const char* const UNHANDLED_HEAD = "\xD1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xE5 ";
const char* const UNHANDLED_BY = " \xED\xE5 \xEE\xE1\xF0\xE0\xE1\xEE\xF2\xE0\xED\xEE "
                                 "\xEF\xEE\xEB\xF3\xF7\xE0\xF2\xE5\xEB\xE5\xEC ";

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
