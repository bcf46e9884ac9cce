#pragma once
#include "game/controls/forms/ButtonControl.h"

#include <string>

// A screen button that sends one message ("message": value, receiver) when
// released on its pressed picture after a press on it.
class MessageButtonControl : public ButtonControl {
public:
    MessageButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;

    const std::string& GetMessage() const { return _message; }

private:
    std::string _message;
    std::string _receiver;
};
