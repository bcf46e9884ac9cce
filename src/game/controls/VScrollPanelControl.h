#pragma once
#include "game/controls/CommonScrollPanelControl.h"

// A scroll panel that moves along y.
class VScrollPanelControl : public CommonScrollPanelControl {
public:
    VScrollPanelControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void SetScrollPos(int pos) override { _position.y = pos; }
};
