#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// An invisible one-shot timer for the scripts. Armed by "set delay " +
// seconds, "set message " + text and "report to " + receiver, in that order,
// it sends the message to the receiver once the delay has passed in game time
// and is idle again, ready to be armed anew (even by the receiver itself).
class ReminderControl : public MouseTransparentControl, public MessageReceiver {
public:
    ReminderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    bool IsIdle() const { return _timeToSend == 0; }

private:
    float _timeToSend = 0;
    std::string _receiver;
    std::string _message;
};
