#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// Turns a click on its children into a message ("onClick" "receiver",
// "message"): the press and the release must both come while a child holds
// the mouse.
class CatchClickControl : public FixedChildrenListControl {
public:
    CatchClickControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

private:
    bool _isPressed = false;
    bool _isMouseOver = false;
    std::string _message;
    std::string _receiver;
};
