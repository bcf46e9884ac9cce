#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/geometry/Point.h"
#include "game/gui/tree/Control.h"
#include "game/widgets/TextBlock.h"

#include <string>

// The level's information panel: the title of the current mode at a fixed
// point and the mode's description wrapped and centred in a box. Both are read
// once, when the panel is built. It takes no input and ignores every message.
class InfoPanelControl : public Control, public MessageReceiver {
public:
    InfoPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float) override {}

    void ReceiveMessage(const std::string&) override {}

    const std::string& GetTitle() const { return _title; }
    const TextBlock& GetDescription() const { return _desc; }

private:
    std::string _title;
    std::string _titleFont;
    std::string _descFont;
    TextBlock _desc;
    Point _titlePos;
};
