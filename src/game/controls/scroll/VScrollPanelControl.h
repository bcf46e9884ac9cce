#pragma once
#include "game/controls/scroll/CommonScrollPanelControl.h"

// A scroll panel that moves along y. It also shows any y for the moment
// ("set Y " + a whole number) and answers its current y ("get Y").
class VScrollPanelControl : public CommonScrollPanelControl {
public:
    VScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void SetPanelPosition(int pos) override { _position.y = pos; }

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;
};
