#pragma once
#include "game/controls/scroll/CommonScrollPanelControl.h"

// A scroll panel that moves along x.
class HScrollPanelControl : public CommonScrollPanelControl {
public:
    HScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void SetPanelPosition(int pos) override { _position.x = pos; }
};
