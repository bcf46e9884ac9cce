#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class XmlElement;

// One thing placed in the tank-choice scene (a tank book, a cup, a cassette, a
// flat picture). The screen sorts the items by depth, draws and updates them,
// hit-tests the mouse against them, routes the mouse to them and trades text
// commands and messages with them; an item tells the screen what it wants
// through its pending message, taken only while the item is not busy.
class ChooseControlItem : public Interface {
public:
    // The optional "helpToolTip" child names, with its "templateName", the
    // context help shown while the mouse rests on the item.
    explicit ChooseControlItem(ObjectWeakPointer<XmlElement> xe);
    ~ChooseControlItem() noexcept(false) override {}

    // Larger is nearer: drawn later.
    virtual float GetDepth() = 0;
    virtual float GetX() = 0;
    virtual float GetY() = 0;
    virtual bool IsPointInside(int x, int y) = 0;
    // While an animation runs.
    virtual bool IsBusy() = 0;
    virtual void Draw() {}
    virtual void Update(float) {}
    virtual std::string GetPendingMessage() { return std::string(); }
    virtual void ExecuteCommand(const std::string&) {}
    // Empty when the item has no help.
    virtual std::string GetHelpToolTip() { return _helpToolTip; }
    virtual void OnClick() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    // Clickable items show the pressed cursor while hovered.
    virtual bool IsClickable() { return false; }

private:
    std::string _helpToolTip;
};
