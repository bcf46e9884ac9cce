/*
 * Answers a script's position query with x and y joined by a comma, asking for the position anew
 * each time.
 */
#include "game/gui/tree/PositionControl.h"

#include "game/core/text/Int.h"
#include "game/storage/xml/nodes/XmlElement.h"

PositionControl::PositionControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

std::string PositionControl::ReceiveMessageReply(const std::string& query)
{
    // The match is exact; any other query goes to the base receiver.
    if (query != "get screen pos")
        return MessageReceiver::ReceiveMessageReply(query);
    Point at = GetScreenPos();
    return IntToString(at.x) + "," + IntToString(at.y);
}
