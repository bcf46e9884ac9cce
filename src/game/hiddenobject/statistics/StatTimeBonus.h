#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/hiddenobject/statistics/StatFlight.h"

namespace Stat {

// The time bonus, flying from the clock, which brightens and swells over the
// dialog meanwhile (the clock itself is hidden for that time).
class TimeBonus : public Flight {
public:
    TimeBonus(float x, float y, float t, int innerX, int innerY);
    ~TimeBonus() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

private:
    Delay _clockStart;
    Delay _clock;
    KeySpline _swell;
};

} // namespace Stat
