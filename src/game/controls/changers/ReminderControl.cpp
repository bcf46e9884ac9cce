/*
 * Counts down a delay and then sends one stored message. _timeToSend doubles as the state: 0 means
 * idle, above 0 means armed, and Update does nothing while it is 0. The assertions in
 * ReceiveMessage hold the three commands to their order.
 */
#include "game/controls/changers/ReminderControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/String.h"
#include "game/storage/xml/nodes/XmlElement.h"

ReminderControl::ReminderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

void ReminderControl::ReceiveMessage(const std::string& message)
{
    std::string rest = message;
    if (String::IsHeadCut(rest, "set delay ")) {
        ASSERT(_timeToSend == 0);
        // A delay that is no number stays 0 and fails below.
        float delay = 0;
        Float::Scan(rest, delay);
        // The countdown runs from here, not from "report to ", so the text and the receiver have
        // to arrive before the delay is over.
        _timeToSend = delay;
        ASSERT(_timeToSend > 0);
    } else if (String::IsHeadCut(rest, "set message ")) {
        ASSERT(_timeToSend > 0);
        ASSERT(_message == "");
        _message = rest;
        ASSERT(_message != "");
    } else if (String::IsHeadCut(rest, "report to ")) {
        ASSERT(_timeToSend > 0);
        ASSERT(_message != "");
        ASSERT(_receiver == "");
        _receiver = rest;
        ASSERT(_receiver != "");
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void ReminderControl::Update(float dt)
{
    if (_timeToSend == 0)
        return;
    ASSERT(dt > 0);
    ASSERT(_timeToSend > 0);
    _timeToSend -= dt;
    if (_timeToSend > 0)
        return;
    // Set to exactly 0, the idle mark, because the last step can overshoot: 0.25 less three steps
    // of 0.1 gives -0.05.
    _timeToSend = 0;
    ASSERT(_receiver != "");
    ASSERT(_message != "");
    // Idle before the message goes, so that its receiver may arm us again.
    std::string receiver = _receiver;
    std::string message = _message;
    _receiver.clear();
    _message.clear();
    MessageServer::SendMessage(receiver, message);
}
