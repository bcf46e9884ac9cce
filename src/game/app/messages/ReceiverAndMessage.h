#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>

class XmlElement;

// A receiver name and a message text read from the attributes "receiver" and
// "message", kept until their owner's moment comes to send them.
class ReceiverAndMessage : public virtual Interface {
public:
    explicit ReceiverAndMessage(ObjectSmartPointer<XmlElement> element);

    void Send() const;

    const std::string& GetReceiver() const { return _receiver; }
    const std::string& GetMessage() const { return _message; }

private:
    std::string _receiver;
    std::string _message;
};
