#pragma once
#include "game/gui/tree/MouseTransparentControl.h"

// The marker of the statistics dialog that fixes the rows' origin: it hands
// its screen place to the statistics when it is built, and has the captions,
// the rule and the tip drawn at its depth of the dialog.
class StatisticsInnerControl : public MouseTransparentControl {
public:
    StatisticsInnerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~StatisticsInnerControl() noexcept(false) override {}
    void Draw() override;
    void Update(float) override {}
};
