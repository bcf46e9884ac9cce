#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/hiddenobject/statistics/StatFlight.h"

namespace Stat {

// The money of the found items, flying from the money panel, which pulses
// and then glows over the dialog.
class ItemMoney : public Flight {
public:
    ItemMoney(float x, float y, float t, int innerX, int innerY);
    ~ItemMoney() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

private:
    Delay _pulseStart;
    Delay _pulse;
    Delay _glowStart;
    Delay _glow;
    KeySpline _swell;
};

} // namespace Stat
