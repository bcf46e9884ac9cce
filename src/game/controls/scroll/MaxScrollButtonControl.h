#pragma once
#include "game/controls/scroll/CommonScrollButtonControl.h"

// The button that scrolls its panel towards smaller positions ("max pressed"),
// disabled while the panel reports "position minimal".
class MaxScrollButtonControl : public CommonScrollButtonControl {
public:
    MaxScrollButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
