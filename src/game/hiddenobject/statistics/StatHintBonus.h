#pragma once
#include "game/hiddenobject/statistics/StatFlight.h"

namespace Stat {

// The hint bonus, flying from the hints title; the dialog's darkening opens a
// window on the hint panel and the hints title glows over the dialog.
class HintBonus : public Flight {
public:
    HintBonus(float x, float y, float t, int innerX, int innerY);
    ~HintBonus() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

private:
    Delay _maskStart;
    Delay _mask;
    Delay _glowStart;
    Delay _glow;
};

} // namespace Stat
