#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/help/ContextHelpClientControl.h"

// A help client that scripts can silence: "hide help" takes its panel away
// until the mouse leaves it.
class MRContextHelpClientControl : public ContextHelpClientControl, public MessageReceiver {
public:
    MRContextHelpClientControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void ReceiveMessage(const std::string& message) override;
};
