/*
 * Keeps a pile of overlapping tabs in `_order`, front tab first, and brings a rear tab to the
 * front when it takes a press. Drawing runs through the order backwards and input runs through it
 * forwards, so what is seen on top is also asked first. The order is written to a variable of the
 * player before a player change and read back afterwards, with the plain order as the fallback.
 * Other objects can ask by message to be told of the next tab change.
 */
#include "game/controls/forms/TabSetControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

const char* const TAB_CHANGE_SAMPLE = "tab_change";

} // namespace

TabSetControl::TabSetControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // The name is built from the receiver name, so tab sets with equal receiver names would share
    // one stored order.
    _orderVariableName = _receiverName + " tab order";
    ObjectWeakPointer<XmlElement> oneTabXml = xe->GetFirstChildElement("tabs")->GetFirstChildElement();
    ASSERT(oneTabXml != NULL);
    for (; oneTabXml != NULL; oneTabXml = oneTabXml->GetNextElement()) {
        ObjectSmartPointer<Control> tab = CreateControl(ObjectWeakPointer<Control>(this), oneTabXml);
        _tabs.push_back(tab.DynamicCast<OneTabControl>());
        ++_tabCount;
        ASSERT(_tabCount > 0);
    }
    // The order needs the final number of tabs, and reading the stored one must wait for it,
    // because validity is judged against that count.
    _order = TabOrder(_tabCount);
    AfterPlayerChange();
}

// The order outlives the screen in the player's variable.
TabSetControl::~TabSetControl() noexcept(false) { AllowDestruction(); }

ObjectWeakPointer<OneTabControl> TabSetControl::Tab(int index) const
{
    // An index outside the list makes `at` throw, so the order must be valid before tabs are
    // looked up through it.
    return ObjectWeakPointer<OneTabControl>(_tabs.at(std::size_t(index)));
}

ObjectWeakPointer<OneTabControl> TabSetControl::FrontTab() const { return Tab(_order.GetOrder().front()); }

// The front tab is looked up afresh after `pass`, which may have changed the order. In that case
// BringToFront has already turned the old front tab Rear, and the last line does the same for the
// new one.
template <class Pass>
void TabSetControl::WithFrontTabInFront(Pass pass)
{
    FrontTab()->SetTabState(OneTabControl::FRONT);
    pass();
    FrontTab()->SetTabState(OneTabControl::REAR);
}

void TabSetControl::Draw()
{
    WithFrontTabInFront([&] {
        const std::vector<int>& order = _order.GetOrder();
        // The front tab is drawn last and so lies on top: the order 2 0 1 draws 1, then 0, then 2.
        for (std::vector<int>::const_reverse_iterator i = order.rbegin(); i != order.rend(); ++i)
            Tab(*i)->Draw();
    });
}

void TabSetControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    // Visits the tabs in the order in which they are drawn.
    const std::vector<int>& order = _order.GetOrder();
    for (std::vector<int>::const_reverse_iterator i = order.rbegin(); i != order.rend(); ++i)
        visit(Tab(*i));
}

void TabSetControl::Update(float dt)
{
    for (int index : _order.GetOrder())
        Tab(index)->Update(dt);
}

void TabSetControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    WithFrontTabInFront([&] {
        for (int index : _order.GetOrder())
            Tab(index)->OnMouseUp(e);
    });
}

void TabSetControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    WithFrontTabInFront([&] {
        for (int index : _order.GetOrder())
            Tab(index)->OnMouseMove(e);
    });
}

// The front tab is asked first, so where its picture covers a rear tab the
// press stays with it and changes nothing.
void TabSetControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    WithFrontTabInFront([&] {
        // The order changes inside the loop; a moved tab leaves the tabs
        // after it at their positions.
        for (std::size_t position = 0; position < _order.GetOrder().size(); ++position) {
            // A press that was free before the call and is captured after it was taken by this
            // very tab. For the tabs that follow it counts as captured already, so one press
            // changes the order at most once.
            bool wasCaptured = e->IsMouseCaptured();
            Tab(_order.GetOrder()[position])->OnMouseDown(e);
            if (!wasCaptured && e->IsMouseCaptured() && position != 0)
                BringToFront(position);
        }
    });
}

void TabSetControl::BringToFront(std::size_t position)
{
    // This runs inside WithFrontTabInFront, so the old and new front tabs must swap states by hand
    // for the rest of that pass.
    FrontTab()->SetTabState(OneTabControl::REAR);
    std::vector<int> order = _order.GetOrder();
    // Only the part up to the chosen tab is rotated, so the other tabs keep their relative order:
    // with 0 1 2 3 and position 2, the result is 2 0 1 3.
    std::rotate(order.begin(), order.begin() + std::ptrdiff_t(position), order.begin() + std::ptrdiff_t(position) + 1);
    _order.SetOrder(order);
    FrontTab()->SetTabState(OneTabControl::FRONT);
    Sound::GetSoundSystem().PlaySample(TAB_CHANGE_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    if (_changeMessage.empty())
        return;
    // Disarmed before it is sent: the receiver may arm it again at once.
    std::string receiver = _reportTo;
    std::string message = _changeMessage;
    _reportTo.clear();
    _changeMessage.clear();
    MessageServer::SendMessage(receiver, message);
}

void TabSetControl::ReceiveMessage(const std::string& message)
{
    std::string rest = message;
    if (String::IsHeadCut(rest, "report tab change to ")) {
        // Reporting is armed in two steps, the receiver first and then the message, each into an
        // empty field. A tab change clears both, so one arming yields one report.
        ASSERT_TEXT(_reportTo.empty(), "_reportTo == \"\"");
        _reportTo = rest;
        ASSERT_TEXT(!_reportTo.empty(), "_reportTo != \"\"");
        return;
    }
    if (String::IsHeadCut(rest, "set change message ")) {
        ASSERT_TEXT(!_reportTo.empty(), "_reportTo != \"\"");
        ASSERT_TEXT(_changeMessage.empty(), "_changeMessage == \"\"");
        _changeMessage = rest;
        ASSERT_TEXT(!_changeMessage.empty(), "_changeMessage != \"\"");
        return;
    }
    MessageReceiver::ReceiveMessage(message);
}

void TabSetControl::BeforePlayerChange()
{
    ASSERT(_order.IsOrderValid());
    std::string order;
    // Writes the form that ReadStoredOrder takes apart: the order 2, 0, 1 becomes "2 0 1", with no
    // blank at either end.
    for (int index : _order.GetOrder())
        order += (order.empty() ? "" : " ") + IntToString(index);
    ASSERT(order.length() > 0);
    PermanentStorage::SetLocalString(_orderVariableName, order);
}

void TabSetControl::AfterPlayerChange()
{
    if (PermanentStorage::IsLocalNameDefined(_orderVariableName))
        ReadStoredOrder(PermanentStorage::GetLocalString(_orderVariableName));
    // A missing variable is tested separately because `_order` may still hold a valid order from
    // before the player change, which must not carry over.
    if (!PermanentStorage::IsLocalNameDefined(_orderVariableName) || !_order.IsOrderValid())
        _order.ResetOrder();
}

// Indices separated by single blanks. An empty piece (two blanks, a blank at
// either end, an empty text) or one that is no number spoils the whole order,
// which then counts as not valid.
void TabSetControl::ReadStoredOrder(const std::string& text)
{
    std::vector<int> order;
    // The added blank ends the last index as well, so the search below succeeds for each piece: "2
    // 0" becomes "2 0 " and yields 2 and 0. An empty text becomes one empty piece.
    std::string rest = text + " ";
    std::size_t beginPos = 0;
    bool isReadable = true;
    while (beginPos < rest.length()) {
        std::size_t endPos = rest.find(' ', beginPos);
        ASSERT(endPos != std::string::npos);
        ASSERT(endPos < rest.length());
        ASSERT(endPos >= beginPos);
        int index = 0;
        if (!Int::Scan(rest.substr(beginPos, endPos - beginPos), index))
            isReadable = false;
        order.push_back(index);
        beginPos = endPos + 1;
    }
    // With at least one tab, an empty list fails the size check in IsOrderValid, which makes
    // AfterPlayerChange reset the order.
    if (!isReadable)
        order.clear();
    _order.SetOrder(order);
}
