#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

#include <string>

// Tells its receiver when the mouse comes onto one of its children and when
// it leaves them ("message" "receiver", "active", "normal"): one message per
// change. A child holding the press counts only in the pass that confirms it.
class MouseHandledSensorControl : public FixedChildrenListControl {
public:
    MouseHandledSensorControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

private:
    std::string _receiver;
    std::string _activeMessage;
    std::string _normalMessage;
    bool _isChildActive = false;
};
