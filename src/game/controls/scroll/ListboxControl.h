#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/SingleChildControl.h"

#include <memory>
#include <set>
#include <string>

class KeyDownEvent;

// A vertical list of distinct texts in byte order, one of them active. It
// draws nothing itself: its child is a vertical scroll panel made from a
// template, holding a mutable list with one item per text, made from the
// active-item or the normal-item template. It is filled by messages ("clear",
// "add normal " per text, then "set active "), selects by clicks ("click on "
// from an item) and keys, sends a message on a double click, and brings the
// active item into the window of visible rows when a message or a key moves
// it; scrolling the panel moves the view and leaves the active item alone.
//
// Rows: d is the distance between items, Y the panel's y ("get Y"); the item
// with index k stands in row k * d - Y, 0 at the top.
class ListboxControl : public SingleChildControl, public MessageReceiver {
public:
    ListboxControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ListboxControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Update(float dt) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;

private:
    using Values = std::set<std::string>;

    // A fresh scroll panel from the template with the four values given.
    void MakeScroll(long long difference, long long amount, long long scrollY);
    // An empty panel with a single position.
    void ResetScroll();
    // A panel scrolled so that the active item stands in a row of the window.
    void ShowActive();
    // The items again, in the panel as it is.
    void RebuildItems();

    Values::iterator FindActive();
    int IndexOf(Values::iterator i) const;
    int GetScrollY() const;
    // Moves the active value by up to steps values (negative: back),
    // stopping at either end.
    void MoveActive(long long steps);
    void OnKey(KeyDownEvent& key);
    void OnArrow(int step);

    std::string _activeItemTemplate;
    std::string _normalItemTemplate;
    std::string _scrollTemplate;
    std::string _vScrollName;
    std::string _mutableListName;
    int _itemDistance;
    int _minActiveIndex;
    int _maxActiveIndex;
    Values _values;
    // Names the list as the taker of its rows' presses, for the rows are
    // rebuilt on each choice.
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
    std::string _activeValue;
    std::string _newActiveValue;
    bool _wasDoubleClick = false;
    // The row the last click chose, which a double click's second click must hit.
    std::string _lastClickedValue;
    std::string _doubleClickValue;
    std::string _doubleClickReceiver;
};
