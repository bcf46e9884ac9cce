#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "support/XmlTree.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline ObjectSmartPointer<XmlElement> ReceiverXml(const std::string& name)
{
    ObjectSmartPointer<XmlDocumentRead> document =
        ReadText("<control><messageReceiver name=\"" + name + "\"/></control>");
    return ObjectSmartPointer<XmlElement>(document->GetRootElement());
}

// Writes "name:message" for every message; texts beginning with "?" go to the
// base class, which reports them. Answers "get state".
class RecordingReceiver : public MessageReceiver {
public:
    RecordingReceiver(const std::string& name, Lines& heard) : MessageReceiver(ReceiverXml(name)), _heard(heard) {}

    void ReceiveMessage(const std::string& message) override
    {
        if (!message.empty() && message[0] == '?') {
            MessageReceiver::ReceiveMessage(message);
            return;
        }
        _heard.push_back(GetReceiverName() + ":" + message);
        // A receiver may post and send while it handles a message.
        if (message == "repost")
            MessageServer::SendMessage("post:" + GetReceiverName(), "reposted");
    }
    std::string ReceiveMessageReply(const std::string& query) override
    {
        if (query == "get state")
            return "state of " + GetReceiverName();
        return MessageReceiver::ReceiveMessageReply(query);
    }

private:
    Lines& _heard;
};
