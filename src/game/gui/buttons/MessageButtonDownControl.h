#pragma once
#include "game/gui/buttons/ButtonDownControl.h"

#include <string>

// A menu button that sends one message ("message": value, receiver) when
// clicked, once the button has sprung back; the pointer is ignored until then.
class MessageButtonDownControl : public ButtonDownControl {
public:
    MessageButtonDownControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;

private:
    std::string _message;
    std::string _receiver;
    bool _isClickPending = false;
};
