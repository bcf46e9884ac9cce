#include "game/gui/tree/TimedMessageControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// One character (a blank in the data) follows each comma.
const std::size_t SEPARATOR_LENGTH = 2;

// The text after the part that ends at the comma at, or false when the comma
// is missing or nothing follows it.
bool SplitAt(const std::string& text, std::string& head, std::string& tail)
{
    std::size_t comma = text.find(',');
    if (comma == std::string::npos || comma + SEPARATOR_LENGTH > text.size())
        return false;
    head = text.substr(0, comma);
    tail = text.substr(comma + SEPARATOR_LENGTH);
    return true;
}

} // namespace

TimedMessageControl::TimedMessageControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
}

void TimedMessageControl::ReceiveMessage(const std::string& message)
{
    if (message == "clear") {
        _queue.Clear();
        return;
    }
    std::string receiver;
    std::string rest;
    std::string text;
    std::string delayText;
    float delay = 0;
    // A message that does not parse would otherwise go to a wrong receiver
    // or at a made-up time: say which control got what.
    if (!SplitAt(message, receiver, rest) || !SplitAt(rest, text, delayText) || !Float::Scan(delayText, delay)) {
        REPORT_ERROR("Timed message control '" + GetReceiverName() + "': message '" + message +
                     "' is not of the form 'receiver, message, delay'");
        return;
    }
    _queue.Add(receiver, text, delay, false);
}
