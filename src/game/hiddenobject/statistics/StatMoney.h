#pragma once
#include "game/hiddenobject/statistics/StatDelay.h"
#include "game/hiddenobject/statistics/StatIncreaser.h"
#include "game/hiddenobject/statistics/StatRow.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <string>

namespace Stat {

// An amount that enters with a burst, counts up from $0 and rocks to rest;
// its right edge stands at x.
class Money : public Row {
public:
    Money(float x, float y, float startTime, int amount);
    ~Money() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

    bool HasAppeared() const { return _appear.IsFinished(); }
    float GetY() const { return _y; }
    int GetAmount() const { return _amount; }
    int GetShownValue() const { return _increaser.GetValue(); }
    std::string GetShownText() const { return "$" + std::to_string(_increaser.GetValue()); }
    std::size_t GetEffectCount() const { return _effects.Count(); }

private:
    float _x;
    float _y;
    int _amount;
    std::string _font;
    Increaser _increaser;
    Delay _appear;
    ParticleEffectCollection _effects;
    Delay _wobble;
};

} // namespace Stat
