#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// A container whose drawing scripts switch with "show" and "hide"; input and
// updates reach its children either way. "draw" draws them at once, shown or
// not.
class MessageDrawControl : public FixedChildrenListControl, public MessageReceiver {
public:
    MessageDrawControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MessageDrawControl() noexcept(false) override;

    void Draw() override;
    void ReceiveMessage(const std::string& message) override;

    bool IsVisible() const { return _isVisible; }

private:
    bool _isVisible = true;
};
