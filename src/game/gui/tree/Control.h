#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/factory/Definition.h"

#include <functional>

class MouseDownEvent;
class MouseUpEvent;
class MouseMoveEvent;

// A node of the GUI tree. Its position is relative to its parent's screen
// position; the parent owns it, it only knows its parent weakly. Input reaches
// a control as event objects owned by the root container for one dispatch.
class Control : public Definition {
public:
    // The optional "position" child (required "x" and "y") places the control;
    // without it the control stands at its parent's origin.
    Control(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~Control() noexcept(false) override {}

    virtual void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) = 0;
    virtual void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) = 0;
    // Also every key, character, wheel and right-button event: they all carry
    // the mouse position and the hover flags.
    virtual void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual Point GetScreenPos();
    // The children drawn in this frame, for walks over what a player sees
    // (checks of the screens' texts, for one); a leaf has none.
    virtual void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) { (void)visit; }

    ObjectWeakPointer<Control> GetParent() { return _parent; }
    // For a control handed from one owner to another; empty while nobody shows it.
    void SetParent(ObjectWeakPointer<Control> parent) { _parent = parent; }

protected:
    ObjectWeakPointer<Control> _parent;
    Point _position;
};
