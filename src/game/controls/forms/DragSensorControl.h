#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/Control.h"

#include <string>

// An invisible control that tells, once, that the mouse is being dragged:
// armed with "on " + receiver + "/" + message, the first move that arrives
// with the button held and the pointer not yet taken by another control sends
// that message and disarms it. "off " + receiver disarms it unfired.
class DragSensorControl : public Control, public MessageReceiver {
public:
    DragSensorControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override {}
    void Update(float) override {}

    void ReceiveMessage(const std::string& message) override;

    bool IsArmed() const { return !_receiverName.empty(); }

private:
    std::string _receiverName;
    std::string _message;
};
