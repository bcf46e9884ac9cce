#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/MouseTransparentControl.h"

// Tells scripts where it stands on the screen: the query "get screen pos"
// answers "x,y".
class PositionControl : public MouseTransparentControl, public MessageReceiver {
public:
    PositionControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float) override {}
    std::string ReceiveMessageReply(const std::string& query) override;
};
