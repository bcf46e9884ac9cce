#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// A container that scripts move by text commands: "report arrival to " names
// the receiver of the arrival, "set arrival message " its text, "move to "
// starts a move to a target the subclass knows. Any command that arrives
// during a move ends the move where it is and reports the arrival first.
class CommonMovingControl : public FixedChildrenListControl, public MessageReceiver {
public:
    CommonMovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~CommonMovingControl() noexcept(false) override;

    void ReceiveMessage(const std::string& message) override;

    virtual bool IsMoving() = 0;
    virtual void StopMoving() = 0;
    virtual void StartMoving(const std::string& target) = 0;

protected:
    // Sends the arrival message when both its receiver and its text are set,
    // and forgets both; otherwise keeps them for a later move.
    void ReportArrival();

private:
    std::string _reportArrivalTo;
    std::string _arrivalMessage;
};
