// What the screen hears from scripts and movies, and what the pointer does to
// its items.
#include "game/progression/choose/ChooseControl.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Marks a pending message that is meant for the whole list of items and not for the screen alone.
const char* const STATE_BROADCAST = "pse:";

// Built from the pointers' ordering alone: two are the same when neither sorts before the other.
bool IsSame(const ObjectSmartPointer<ChooseControlItem>& a, const ObjectSmartPointer<ChooseControlItem>& b)
{
    return !(a < b) && !(b < a);
}

} // namespace

void ChooseControl::ReceiveMessage(const std::string& message)
{
    // A copy, because a matching IsHeadCut leaves only the tail in it: "showtemplate abc" becomes
    // "abc". The chain relies on a failed test leaving it whole.
    std::string rest = message;
    if (String::IsHeadCut(rest, "From movie ")) {
        for (ObjectSmartPointer<ChooseControlItem>& item : _items) {
            item->ExecuteCommand(rest);
            // The first item to answer "Ok" becomes the active one, and the items after it don't
            // get the command. If none answers, _activeItem stays as it was.
            if (item->GetPendingMessage() == "Ok") {
                _activeItem = item;
                break;
            }
        }
        // Runs whether or not an item answered.
        for (ObjectWeakPointer<ChooseControlItem> book : _standbyBooks)
            book->ExecuteCommand("Stand by");
        Sound::GetSoundSystem().StopSample("book_fly_in");
    } else if (String::IsHeadCut(rest, "try unlock")) {
        // Unlocking may only begin while no item is active. Every book is asked, so if several
        // answer "unlocking" the last one stays active.
        ASSERT_TEXT(_activeItem == NULL, "_activeItem == NULL");
        for (ObjectWeakPointer<ChooseControlItem> book : _standbyBooks) {
            book->ExecuteCommand("TryUnlock");
            if (book->GetPendingMessage() == "unlocking")
                _activeItem = book;
        }
    } else if (message == "show mega cup") {
        if (_megaCup == NULL)
            return;
        _megaCup->ExecuteCommand("First Show");
        _activeItem = _megaCup;
    } else if (String::IsHeadCut(rest, "showtemplate ")) {
        ObjectSmartPointer<XmlElement> instance = TemplateLib::TryGetTemplate(rest, true);
        TemplateLib::CheckFullyInstantiated(instance);
        _overlay = CreateControl(ObjectWeakPointer<Control>(this), instance);
        _overlayAlpha = 0;
        _overlayTime = 0;
    } else {
        // The base gets the message uncut.
        MessageReceiver::ReceiveMessage(message);
    }
}

// Passes an item's pending message on to the whole list, the sender included, once the prefix is
// cut: "pse:abc" reaches each item as "abc". A message without the prefix goes nowhere.
void ChooseControl::Broadcast(ObjectWeakPointer<ChooseControlItem> item)
{
    std::string message = item->GetPendingMessage();
    if (!String::IsHeadCut(message, STATE_BROADCAST))
        return;
    // A command may change the list's order only through a draw: the list is
    // walked as it stands.
    for (std::size_t i = 0; i < _items.size(); ++i)
        _items[i]->ExecuteCommand(message);
}

// Needs a hovered item; both callers check for one first.
void ChooseControl::Leave(bool broadcast)
{
    ObjectSmartPointer<ChooseControlItem> left = _hoveredItem;
    left->OnMouseLeave();
    if (broadcast)
        Broadcast(left);
    _hoveredItem = ObjectSmartPointer<ChooseControlItem>();
    // On a move that something else has handled, this is still the position of an earlier move,
    // since the new one is remembered only further on.
    Point position = GetLastMousePos();
    SetHelp("", position.x, position.y);
}

void ChooseControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (e->IsMouseHandled() && _hoveredItem != NULL)
        Leave(false);
    if (e->IsMouseCaptured() || e->IsMouseHandled() || _activeItem != NULL)
        return;
    Point position = e->GetMousePos();
    RememberMousePos(position);
    for (ObjectSmartPointer<ChooseControlItem>& item : _items) {
        if (!item->IsPointInside(position.x, position.y))
            continue;
        if (!IsSame(item, _hoveredItem)) {
            // The loop variable refers into _items, so a copy keeps hold of this item while the
            // commands below run.
            ObjectSmartPointer<ChooseControlItem> entered = item;
            if (_hoveredItem != NULL) {
                ObjectSmartPointer<ChooseControlItem> left = _hoveredItem;
                left->OnMouseLeave();
                Broadcast(left);
            }
            _hoveredItem = entered;
            entered->OnMouseEnter();
            Broadcast(entered);
            SetHelp("", position.x, position.y);
            SetHelp(entered->GetHelpToolTip(), position.x, position.y);
        }
        // Set on every move over an item, not just on entry.
        e->SetMouseHandled();
        if (_hoveredItem->IsClickable())
            e->SetPressedCursor();
        OnHelpMouseMove(e);
        return;
    }
    if (_hoveredItem != NULL)
        Leave(true);
}
