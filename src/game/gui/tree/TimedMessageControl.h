#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/gui/tree/TimedMessageQueue.h"

// Sends messages later for the scripts: "receiver, message, delay" queues one
// (the message may hold no comma), "clear" drops every message still waiting.
class TimedMessageControl : public MouseTransparentControl, public MessageReceiver {
public:
    TimedMessageControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float dt) override { _queue.Update(dt); }
    void ReceiveMessage(const std::string& message) override;

private:
    TimedMessageQueue _queue;
};
