/*
 * Keeps a sorted set of texts, one of them active, and shows them as rows inside a scroll panel
 * built from XML templates. Messages, clicks and keys change _activeValue first and then redraw in
 * one of two ways: ShowActive replaces the panel by one scrolled to the active item, while
 * RebuildItems refills the present panel and so keeps its scroll position. A click takes a detour:
 * the row's message during the mouse-up merely fills _newActiveValue, and OnMouseUp applies it
 * once the child has returned.
 */
#include "game/controls/scroll/ListboxControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/controls/scroll/ListboxReceiver.h"
#include "game/controls/scroll/ScrollPanelReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDoubleClickEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/templates/PreparedTemplate.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/input/VirtualKeys.h"

#include <algorithm>
#include <iterator>

namespace {

const char* const SCROLL_SUFFIX = " vScroll";
const char* const MUTABLE_LIST_SUFFIX = " mutable";

} // namespace

ListboxControl::ListboxControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleChildControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // A list named "players" talks to its panel as "players vScroll" and to the item holder as
    // "players mutable". MakeScroll writes both names into the scroll template.
    _vScrollName = _receiverName + SCROLL_SUFFIX;
    _mutableListName = _receiverName + MUTABLE_LIST_SUFFIX;
    ObjectWeakPointer<XmlElement> templates = xe->GetFirstChildElement("templates");
    _activeItemTemplate = templates->GetStringAttribute("activeItemTemplate");
    _normalItemTemplate = templates->GetStringAttribute("normalItemTemplate");
    _scrollTemplate = templates->GetStringAttribute("scrollTemplate");
    ObjectWeakPointer<XmlElement> dimensions = xe->GetFirstChildElement("dimensions");
    _itemDistance = dimensions->GetIntAttribute("itemDistance");
    _minActiveIndex = dimensions->GetIntAttribute("minActiveIndex");
    _maxActiveIndex = dimensions->GetIntAttribute("maxActiveIndex");
    ObjectWeakPointer<XmlElement> doubleClick = xe->GetFirstChildElement("doubleClickMessage");
    _doubleClickValue = doubleClick->GetStringAttribute("value");
    _doubleClickReceiver = doubleClick->GetStringAttribute("receiver");
    ASSERT(_minActiveIndex <= _maxActiveIndex);
    // The first item stands at y 0 and each further one at a smaller y, so the distance is
    // negative; ShowActive and OnArrow negate it to get the positive d.
    ASSERT(_itemDistance < 0);
    ResetScroll();
}

ListboxControl::~ListboxControl() noexcept(false) {}

void ListboxControl::MakeScroll(long long difference, long long amount, long long scrollY)
{
    ObjectSmartPointer<XmlElement> xml = TemplateLib::TryGetTemplate(_scrollTemplate, true);
    if (xml == NULL)
        return;
    PreparedTemplate scroll(xml, _scrollTemplate);
    scroll.DefineText("[vScrollName]", _vScrollName);
    scroll.DefineText("[mutableListName]", _mutableListName);
    scroll.DefineText("[difference]", std::to_string(difference));
    scroll.DefineText("[amount]", std::to_string(amount));
    scroll.DefineText("[scrollY]", std::to_string(scrollY));
    // The new panel replaces the old one together with its items, so a caller with values to show
    // must run RebuildItems afterwards.
    SetChildFromXml(scroll.Instantiate());
}

void ListboxControl::ResetScroll() { MakeScroll(_itemDistance, 1, 0); }

// The active item goes to the middle row of the window, unless that would
// leave empty rows below the last item or above the first.
void ListboxControl::ShowActive()
{
    // With window rows 0 to 4, ten items and k = 8, the middle row is s = 2. One item follows,
    // fewer than the two rows below row 2, so s becomes 4 - 1 = 3 and item 9 lands in row 4.
    long long k = IndexOf(FindActive());
    long long last = static_cast<long long>(_values.size()) - 1;
    long long s = (static_cast<long long>(_minActiveIndex) + _maxActiveIndex) / 2;
    if (last - k < _maxActiveIndex - s)
        s = _maxActiveIndex - (last - k);
    // Comes second so that it wins in a list shorter than the window. With two items, k = 0 and
    // rows 0 to 4, the step above gives s = 3 and this one brings it back to 0, so the empty rows
    // are below.
    if (s - _minActiveIndex > k)
        s = _minActiveIndex + k;
    // One position for each way to fill the window: ten items in rows 0 to 4 give 0 + 9 + 1 - 4 =
    // 6. A list that fits needs just one.
    long long amount = std::max<long long>(_minActiveIndex + last + 1 - _maxActiveIndex, 1);
    // Y must satisfy k * d - Y = s * d, so Y = (k - s) * d, written here with the negative
    // distance. For k = 8, s = 3 and d = 20 that is 100.
    MakeScroll(-static_cast<long long>(_itemDistance), amount, static_cast<long long>(_itemDistance) * (s - k));
    RebuildItems();
}

void ListboxControl::RebuildItems()
{
    // Needed when the panel is kept, as after a click: the new rows would otherwise be added to
    // the old ones.
    MessageServer::SendMessage(_mutableListName, InstanceHolderReceiver::CLEAR_CHILDREN);
    bool wasFound = false;
    long long y = 0;
    for (const std::string& value : _values) {
        bool isActive = value == _activeValue;
        if (isActive) {
            ASSERT(!wasFound);
            wasFound = true;
        }
        MessageServer::SendMessage(
            _mutableListName, InstanceHolderReceiver::Template(isActive ? _activeItemTemplate : _normalItemTemplate));
        MessageServer::SendMessage(_mutableListName, InstanceHolderReceiver::DefineText("[y]", std::to_string(y)));
        MessageServer::SendMessage(_mutableListName, InstanceHolderReceiver::DefineText("[value]", value));
        MessageServer::SendMessage(_mutableListName, InstanceHolderReceiver::DefineText("[listboxId]", _receiverName));
        MessageServer::SendMessage(_mutableListName, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
        y += _itemDistance;
    }
    // _activeValue has to be one of the values, so this must not run between "clear" and the next
    // "set active ".
    ASSERT(wasFound);
}

ListboxControl::Values::iterator ListboxControl::FindActive()
{
    Values::iterator i = _values.find(_activeValue);
    ASSERT(i != _values.end());
    return i;
}

int ListboxControl::IndexOf(Values::iterator i) const
{
    return static_cast<int>(std::distance(_values.begin(), Values::const_iterator(i)));
}

int ListboxControl::GetScrollY() const
{
    std::string answer = MessageServer::SendMessageReply(_vScrollName, ScrollPanelReceiver::GET_Y);
    int y = 0;
    bool isNumber = Int::Scan(answer, y);
    ASSERT_TEXT(isNumber, "Int::Scan(" + _vScrollName + " \"get Y\" = \"" + answer + "\")");
    return y;
}

// Changes the value alone; the caller redraws.
void ListboxControl::MoveActive(long long steps)
{
    Values::iterator i = FindActive();
    if (i == _values.end())
        return;
    for (; steps < 0 && i != _values.begin(); ++steps)
        --i;
    for (; steps > 0 && std::next(i) != _values.end(); --steps)
        ++i;
    _activeValue = *i;
}

void ListboxControl::ReceiveMessage(const std::string& message)
{
    std::string value = message;
    if (message == ListboxReceiver::CLEAR) {
        _values.clear();
        _activeValue.clear();
        ResetScroll();
    } else if (String::IsHeadCut(value, ListboxReceiver::ADD_NORMAL)) {
        // Adding draws nothing and is allowed while no value is active. After "clear", "add normal
        // b", "add normal a" and "set active b" the list shows a, then b, with b active.
        const std::string& newValue = value;
        ASSERT(newValue != "");
        ASSERT(_activeValue == "");
        ASSERT(_values.find(newValue) == _values.end());
        _values.insert(newValue);
    } else if (message == ListboxReceiver::REMOVE_ACTIVE) {
        ASSERT(_activeValue != "");
        ASSERT(_values.size() > 1);
        Values::iterator i = _values.find(_activeValue);
        ASSERT(i != _values.end());
        if (_activeValue == "" || _values.size() <= 1 || i == _values.end())
            return;
        // The value that followed becomes active, or the one before the last.
        i = _values.erase(i);
        // At least one value is left, so stepping back from the end is valid. Of a, b, c, removing
        // b makes c active, and removing c makes b active.
        if (i == _values.end())
            --i;
        _activeValue = *i;
        ShowActive();
    } else if (String::IsHeadCut(value, ListboxReceiver::SET_ACTIVE)) {
        const std::string& newActiveValue = value;
        ASSERT(newActiveValue != "");
        ASSERT(_values.find(newActiveValue) != _values.end());
        _activeValue = newActiveValue;
        ShowActive();
    } else if (String::IsHeadCut(value, ListboxReceiver::CLICK_ON)) {
        // Applied after the mouse-up has left the child, which is rebuilt then.
        ASSERT(_newActiveValue == "");
        _newActiveValue = value;
        ASSERT(_newActiveValue != "");
        ASSERT(_values.find(_newActiveValue) != _values.end());
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string ListboxControl::ReceiveMessageReply(const std::string& query)
{
    if (query == ListboxReceiver::GET_ACTIVE) {
        ASSERT(_activeValue != "");
        return _activeValue;
    }
    if (query == ListboxReceiver::IS_EMPTY)
        return _values.empty() ? "true" : "false";
    return MessageReceiver::ReceiveMessageReply(query);
}

void ListboxControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    _wasDoubleClick = dynamic_cast<MouseDoubleClickEvent*>(e.operator->()) != nullptr;
    const bool wasCaptured = e->IsMouseCaptured();
    SingleChildControl::OnMouseDown(e);
    // The list claims the press when its child captured it during this very call; an earlier
    // capture is left alone.
    if (!wasCaptured && e->IsMouseCaptured())
        e->ClaimTaker(_life);
}

void ListboxControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    ASSERT(_newActiveValue == "");
    // A clicked row sends "click on " back to this list during this call, which fills
    // _newActiveValue. If it is still empty afterwards, no row was chosen.
    SingleChildControl::OnMouseUp(e);
    if (_newActiveValue == "")
        return;
    ASSERT(_values.find(_newActiveValue) != _values.end());
    // A double click counts only when its first click chose the same row: the
    // second click of a double click aimed at whatever stood here before the
    // list came (the button that opened it) only chooses the row under it.
    const bool rowClickedTwice = _wasDoubleClick && _newActiveValue == _lastClickedValue;
    _lastClickedValue = _newActiveValue;
    _activeValue = _newActiveValue;
    _newActiveValue.clear();
    // The panel is not centred anew, so the chosen row stays under the pointer and the second
    // click of a double click can hit it.
    RebuildItems();
    // Sent last, so that a receiver asking "get active" gets the row just clicked.
    if (rowClickedTwice)
        MessageServer::SendMessage(_doubleClickReceiver, _doubleClickValue);
}

void ListboxControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    SingleChildControl::OnMouseMove(e);
    // Key events arrive through this method too. The child sees them first, and the list takes
    // those still unhandled.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key != nullptr && !key->IsKeyHandled() && _activeValue != "")
        OnKey(*key);
}

// Page Up and Page Down are left unhandled, so that controls after the list
// may act on them too.
void ListboxControl::OnKey(KeyDownEvent& key)
{
    // Rows 0 to 5 give window = 5, a = 3 and b = 2: the middle row 2 is b rows under the top and a
    // rows above the bottom.
    long long window = static_cast<long long>(_maxActiveIndex) - _minActiveIndex;
    long long a = (window + 1) / 2;
    long long b = window - a;
    switch (key.GetKey()) {
    case win32::VK_UP:
        OnArrow(-1);
        key.SetKeyHandled();
        break;
    case win32::VK_DOWN:
        OnArrow(1);
        key.SetKeyHandled();
        break;
    case win32::VK_HOME:
        _activeValue = *_values.begin();
        ShowActive();
        key.SetKeyHandled();
        break;
    case win32::VK_END:
        _activeValue = *_values.rbegin();
        ShowActive();
        key.SetKeyHandled();
        break;
    case win32::VK_PRIOR:
        // The item a places back is shown in the middle row, then the second move climbs b rows to
        // the top one without scrolling. Far from the ends, with rows 0 to 5, item 20 leads to 17
        // in row 2 and then to 15 in row 0.
        MoveActive(-a);
        ShowActive();
        MoveActive(-b);
        RebuildItems();
        break;
    case win32::VK_NEXT:
        // The mirror image: item 20 leads to 22 in row 2 and then to 25 in row 5, the bottom one.
        MoveActive(b);
        ShowActive();
        MoveActive(a);
        RebuildItems();
        break;
    default: break;
    }
}

// An arrow moves the active item by one. When it steps just past the window
// the panel scrolls one row the same way (a click on its button) and shows
// the start of the glide at once; an active item the person had scrolled out
// of sight is brought back into the window.
void ListboxControl::OnArrow(int step)
{
    Values::iterator i = FindActive();
    if (i == _values.end())
        return;
    if (step < 0 ? i == _values.begin() : std::next(i) == _values.end())
        return;
    if (step < 0)
        --i;
    else
        ++i;
    _activeValue = *i;
    long long d = -static_cast<long long>(_itemDistance);
    long long y = GetScrollY();
    // With d = 20, rows 0 to 4 and Y = 0, stepping down from item 4 gives 5 * 20 = 100, just below
    // the window. If the panel is still gliding at Y = 7, the step to item 6 gives 113, which fits
    // none of the three cases, so ShowActive makes a new panel.
    long long row = IndexOf(i) * d - y;
    bool inView = _minActiveIndex * d <= row && row <= _maxActiveIndex * d;
    bool justAbove = step < 0 && row == (_minActiveIndex - 1LL) * d;
    bool justBelow = step > 0 && row == (_maxActiveIndex + 1LL) * d;
    if (!inView && !justAbove && !justBelow) {
        ShowActive();
        return;
    }
    RebuildItems();
    if (justAbove) {
        // Press and release together ask for a glide of one checkpoint. "set Y " has to come last,
        // because the panel ends each of the other two messages by putting its drawing back to the
        // stored position.
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::MAX_PRESSED);
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::MAX_NOT_PRESSED);
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::SetY(y - 1));
    } else if (justBelow) {
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::MIN_PRESSED);
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::MIN_NOT_PRESSED);
        MessageServer::SendMessage(_vScrollName, ScrollPanelReceiver::SetY(y + 1));
    }
}

// Scrolling (the wheel, the scroll buttons) moves the view only: the active
// item stays the one the person chose, in sight or not, so that what Select,
// Rename and Delete act on is never changed behind their back.
void ListboxControl::Update(float dt) { SingleChildControl::Update(dt); }
