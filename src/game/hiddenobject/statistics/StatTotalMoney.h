#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/hiddenobject/statistics/StatDelay.h"
#include "game/hiddenobject/statistics/StatRow.h"
#include "game/media/particles/ParticleEffectWrapper.h"

#include <string>

namespace Stat {

// The level's total: it spins in two turns from twenty times its size while
// fading in, then bursts and makes the dialog pulse. It ends at x, as the
// amounts above it do, in their font, and turns about its own middle.
class TotalMoney : public Row {
public:
    TotalMoney(float x, float y, float startTime, int amount);
    ~TotalMoney() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

    bool HasAppeared() const { return _appear.IsFinished(); }
    float GetY() const { return _y; }

private:
    std::string Text() const { return "$" + std::to_string(_amount); }

    float _x;
    float _y;
    int _amount;
    std::string _font;
    SplinePath<FPoint> _position;
    SplinePath<float> _alpha;
    SplinePath<float> _scale;
    SplinePath<float> _angle;
    Delay _appear;
    Delay _spin;
    ObjectSmartPointer<ParticleEffectWrapper> _effect;
};

} // namespace Stat
