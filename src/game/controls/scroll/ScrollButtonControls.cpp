/*
 * Connects scroll buttons with the panel they scroll, in both directions and by name alone. A
 * button turns its pressed state into messages to the panel, and limit reports coming back disable
 * or enable it. The dispatcher can stand on the way back: it splits one combined report into a
 * message for each button and swaps its own child between two templates. The partners' names are
 * derived by cutting or adding suffixes, so the receiver names in the XML have to follow that
 * pattern.
 */
#include "game/controls/scroll/CommonScrollButtonControl.h"
#include "game/controls/scroll/MaxScrollButtonControl.h"
#include "game/controls/scroll/MinScrollButtonControl.h"
#include "game/controls/scroll/ScrollDispatcherControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/scroll/ScrollPanelReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstring>

namespace {

// The limit words cross over: the "min" button moves the panel to larger positions, so the maximal
// position is the one that stops it.
const CommonScrollButtonControl::Words MIN_WORDS = {
    ScrollPanelReceiver::MIN_BUTTON_SUFFIX, ScrollPanelReceiver::MIN_PRESSED, ScrollPanelReceiver::MIN_NOT_PRESSED,
    ScrollPanelReceiver::POSITION_MAXIMAL, ScrollPanelReceiver::POSITION_NOT_MAXIMAL};
const CommonScrollButtonControl::Words MAX_WORDS = {
    ScrollPanelReceiver::MAX_BUTTON_SUFFIX, ScrollPanelReceiver::MAX_PRESSED, ScrollPanelReceiver::MAX_NOT_PRESSED,
    ScrollPanelReceiver::POSITION_MINIMAL, ScrollPanelReceiver::POSITION_NOT_MINIMAL};
const char* const DISPATCHER_SUFFIX = ScrollPanelReceiver::DISPATCHER_SUFFIX;

// Whether name is longer than suffix and ends with it.
bool EndsWith(const std::string& name, const std::string& suffix)
{
    // The length test comes first: it keeps the subtraction from wrapping below zero and
    // guarantees that a name is left once the suffix is cut off.
    return name.length() > suffix.length() &&
           name.compare(name.length() - suffix.length(), suffix.length(), suffix) == 0;
}

} // namespace

CommonScrollButtonControl::CommonScrollButtonControl(ObjectWeakPointer<Control> parent,
                                                     ObjectWeakPointer<XmlElement> xe, const Words& words)
    : ButtonControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _words(words)
{
    const std::string& messageReceiverName = _receiverName;
    std::string::size_type suffixLength = std::strlen(_words.suffix);
    ASSERT_TEXT(messageReceiverName.length() > suffixLength, "messageReceiverName.length() > 11");
    ASSERT_TEXT(EndsWith(messageReceiverName, _words.suffix),
                std::string("messageReceiverName ends with \"") + _words.suffix + "\"");
    if (EndsWith(messageReceiverName, _words.suffix))
        _scrollPanelName = messageReceiverName.substr(0, messageReceiverName.length() - suffixLength);
}

void CommonScrollButtonControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    ButtonControl::OnMouseMove(e);
    // Every state but PRESSED counts as released, so a button disabled while held sends notPressed
    // at its next mouse move.
    const char* state = GetState() == PRESSED ? _words.pressed : _words.notPressed;
    // A held button sends its word once; the panel keeps moving by itself until notPressed comes.
    if (_lastSentState == state)
        return;
    _lastSentState = state;
    MessageServer::SendMessage(_scrollPanelName, state);
}

// Repeats change nothing: the panel reports every change only once, but a
// dispatcher repeats both limits whenever either changes.
void CommonScrollButtonControl::ReceiveMessage(const std::string& message)
{
    if (message == _words.atLimit) {
        if (!_isAtLimit && GetState() != DISABLED)
            SetDisabledState();
        _isAtLimit = true;
    } else if (message == _words.notAtLimit) {
        // Both tests are needed: a repeated report must not throw a pressed button back to normal,
        // and a button disabled while _isAtLimit is false stays disabled.
        if (_isAtLimit && GetState() == DISABLED)
            SetNormalState();
        _isAtLimit = false;
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

MinScrollButtonControl::MinScrollButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonScrollButtonControl(parent, xe, MIN_WORDS)
{
}

MaxScrollButtonControl::MaxScrollButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonScrollButtonControl(parent, xe, MAX_WORDS)
{
}

ScrollDispatcherControl::ScrollDispatcherControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> templates = xe->GetFirstChildElement("templates");
    _normalTemplate = templates->GetStringAttribute("normal");
    _hiddenTemplate = templates->GetStringAttribute("hidden");
    // Matches the initial _isNormalShown = false, so a first report that the content fits rebuilds
    // nothing.
    SetChildFromXml(TemplateLib::GetTemplate(_hiddenTemplate));
    const std::string& messageReceiverName = _receiverName;
    std::string::size_type suffixLength = std::strlen(DISPATCHER_SUFFIX);
    ASSERT_TEXT(messageReceiverName.length() > suffixLength, "messageReceiverName.length() > 18");
    ASSERT_TEXT(EndsWith(messageReceiverName, DISPATCHER_SUFFIX),
                std::string("messageReceiverName ends with \"") + DISPATCHER_SUFFIX + "\"");
    // "players vScroll button dispatcher" yields "players vScroll", from which both button names
    // are built.
    std::string scrollName = messageReceiverName.substr(0, messageReceiverName.length() - suffixLength);
    _minButtonName = scrollName + MIN_WORDS.suffix;
    _maxButtonName = scrollName + MAX_WORDS.suffix;
}

void ScrollDispatcherControl::Show(bool isNormal)
{
    if (_isNormalShown == isNormal)
        return;
    SetChildFromXml(TemplateLib::GetTemplate(isNormal ? _normalTemplate : _hiddenTemplate));
    _isNormalShown = isNormal;
}

void ScrollDispatcherControl::ReceiveMessage(const std::string& message)
{
    bool isMin = false;
    bool isMax = false;
    if (message == ScrollPanelReceiver::POS_MIN_MAX) {
        Show(false);
        return;
    }
    if (message == ScrollPanelReceiver::POS_MIN_NOT_MAX) {
        isMin = true;
        isMax = false;
    } else if (message == ScrollPanelReceiver::POS_NOT_MIN_MAX) {
        isMin = false;
        isMax = true;
    } else if (message == ScrollPanelReceiver::POS_NOT_MIN_NOT_MAX) {
        isMin = false;
        isMax = false;
    } else {
        MessageReceiver::ReceiveMessage(message);
        return;
    }
    // Comes before the two messages, because the normal template may create the very buttons that
    // are to receive them. Both limits are sent each time, since fresh buttons know neither.
    Show(true);
    // At the minimum but not the maximum, the max button gets its atLimit word and is disabled,
    // while the min button gets notAtLimit.
    MessageServer::SendMessage(_maxButtonName, isMin ? MAX_WORDS.atLimit : MAX_WORDS.notAtLimit);
    MessageServer::SendMessage(_minButtonName, isMax ? MIN_WORDS.atLimit : MIN_WORDS.notAtLimit);
}
