#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>

class XmlElement;

// An object built from XML that takes text messages and queries under the name
// its "messageReceiver" child gives. It is registered with the message server
// from the end of its constructor until its destructor; the name "null" makes a
// receiver that nobody can reach. Texts a derived class does not know go to the
// base versions, which report them.
class MessageReceiver : public virtual Interface {
public:
    explicit MessageReceiver(ObjectSmartPointer<XmlElement> element);
    ~MessageReceiver() noexcept(false) override;

    virtual void ReceiveMessage(const std::string& message);
    virtual std::string ReceiveMessageReply(const std::string& query);

    const std::string& GetReceiverName() const { return _receiverName; }

protected:
    std::string _receiverName;

private:
    void ReportUnhandled(const std::string& text);
};
