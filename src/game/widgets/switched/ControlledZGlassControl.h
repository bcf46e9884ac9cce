#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/masks/ZGlassControl.h"

// An input glass that scripts switch on ("turn on") and off ("turn off"),
// for example while a name is edited. Off, it lets everything through.
class ControlledZGlassControl : public ZGlassControl, public MessageReceiver {
public:
    ControlledZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

    void ReceiveMessage(const std::string& message) override;

private:
    bool _on;
};
