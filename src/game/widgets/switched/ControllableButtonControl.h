#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/forms/MessageButtonControl.h"

#include <string>

// A message button that scripts switch off ("Disable", which needs a
// disabled picture) and on again ("Enable"). Only those two states are moved
// between: hover and press are left to the button.
class ControllableButtonControl : public MessageButtonControl, public MessageReceiver {
public:
    ControllableButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ControllableButtonControl() noexcept(false) override;

    void ReceiveMessage(const std::string& message) override;
};
