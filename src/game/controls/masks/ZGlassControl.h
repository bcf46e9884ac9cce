#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/tree/Control.h"

// An invisible pane that takes every input reaching it, wherever the mouse
// is: the controls after it (drawn under it) see the mouse as taken and no
// key or character. Under dialogs, during fades, as click-anywhere areas.
class ZGlassControl : public Control {
public:
    ZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override {}
    void Update(float) override {}

protected:
    // Where the glass takes the mouse from the controls under it; subclasses
    // narrow it.
    virtual void CatchMouse(ObjectWeakPointer<MouseMoveEvent> e);

private:
    HoverPress _press;
};
