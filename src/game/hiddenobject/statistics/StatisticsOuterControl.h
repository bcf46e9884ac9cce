#pragma once
#include "game/gui/tree/MouseTransparentControl.h"

// The marker of the statistics dialog at whose depth the amounts, the total
// and the flying bonuses are drawn.
class StatisticsOuterControl : public MouseTransparentControl {
public:
    using MouseTransparentControl::MouseTransparentControl;
    ~StatisticsOuterControl() noexcept(false) override {}
    void Draw() override;
    void Update(float) override {}
};
