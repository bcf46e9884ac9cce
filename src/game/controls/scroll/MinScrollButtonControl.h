#pragma once
#include "game/controls/scroll/CommonScrollButtonControl.h"

// The button that scrolls its panel towards larger positions ("min pressed"),
// disabled while the panel reports "position maximal".
class MinScrollButtonControl : public CommonScrollButtonControl {
public:
    MinScrollButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
