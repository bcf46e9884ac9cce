/*
 * Runs the text commands of a movable panel and leaves the movement itself to the subclass. A
 * script first sets the receiver and the text of the arrival message, in either order, and then
 * starts the move. Both are stored until ReportArrival sends them and forgets them.
 */
#include "game/gui/motion/CommonMovingControl.h"

#include "game/app/frame/Application.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/storage/xml/nodes/XmlElement.h"

CommonMovingControl::CommonMovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

// A panel that goes while the program runs still tells whoever waits for it;
// at shutdown nobody listens any more.
CommonMovingControl::~CommonMovingControl() noexcept(false)
{
    if (Core::appInstance == nullptr || !Core::appInstance->IsRunning())
        return;
    ReportArrival();
    // Holds when both parts were set, and so were just sent, or when neither was. A receiver set
    // without a text trips it.
    ASSERT(_reportArrivalTo == "" && _arrivalMessage == "");
}

void CommonMovingControl::ReceiveMessage(const std::string& message)
{
    // Comes before the command is looked at, so even a message unknown here ends a running move.
    if (IsMoving()) {
        ReportArrival();
        StopMoving();
    }
    std::string rest = message;
    // A match leaves only the argument in rest: "move to left" calls StartMoving with "left".
    if (String::IsHeadCut(rest, MoverReceiver::REPORT_ARRIVAL_TO)) {
        ASSERT(!IsMoving());
        ASSERT(_reportArrivalTo == "");
        _reportArrivalTo = rest;
        ASSERT(_reportArrivalTo != "");
    } else if (String::IsHeadCut(rest, MoverReceiver::SET_ARRIVAL_MESSAGE)) {
        ASSERT(!IsMoving());
        ASSERT(_arrivalMessage == "");
        _arrivalMessage = rest;
        ASSERT(_arrivalMessage != "");
    } else if (String::IsHeadCut(rest, MoverReceiver::MOVE_TO)) {
        ASSERT(!IsMoving());
        ASSERT_TEXT(rest != "", "message != \"\"");
        StartMoving(rest);
    } else {
        // Gets the message as it came, not the working copy.
        MessageReceiver::ReceiveMessage(message);
    }
}

void CommonMovingControl::ReportArrival()
{
    if (_reportArrivalTo.empty() || _arrivalMessage.empty())
        return;
    // Copied and cleared before sending, so a receiver that sets up the next arrival at once does
    // not have its values wiped afterwards, and the same arrival is not sent twice.
    std::string receiver = _reportArrivalTo;
    std::string arrival = _arrivalMessage;
    _reportArrivalTo.clear();
    _arrivalMessage.clear();
    MessageServer::SendMessage(receiver, arrival);
}
