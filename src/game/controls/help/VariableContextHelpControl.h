#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/SingleChildControl.h"

#include <string>

class HelpTimes;

// A help client whose help template a script chooses at run time: the
// message is the template's name, or "none" for no help (the start).
class VariableContextHelpControl : public SingleChildControl, public MessageReceiver {
public:
    VariableContextHelpControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~VariableContextHelpControl() noexcept(false) override;

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void ReceiveMessage(const std::string& message) override;

private:
    std::string _templateName = "none";
    ObjectSmartPointer<HelpTimes> _helpTimes;
};
