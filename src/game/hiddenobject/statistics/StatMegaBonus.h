#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/curves/SplinePath.h"
#include "game/hiddenobject/statistics/StatDelay.h"
#include "game/hiddenobject/statistics/StatRow.h"
#include "game/media/particles/ParticleEffectWrapper.h"

namespace Stat {

// The diver or gold-rush bonus: a long train along the bubble row of the
// targets panel, which bursts the bubbles it passes, then down to its amount.
// The targets panel is drawn over the dialog while the train flies.
class MegaBonus : public Row {
public:
    MegaBonus(float x, float y, float t, int innerX, int innerY);
    ~MegaBonus() noexcept(false) override {}
    void Update(float dt) override;
    void Draw() override;

    bool HasTrain() const { return _train != NULL; }

private:
    void Step(float dt);

    SplinePath<FPoint> _path;
    float _innerX;
    float _innerY;
    Delay _trainStart;
    Delay _flight;
    ObjectSmartPointer<ParticleEffectWrapper> _train;
};

} // namespace Stat
