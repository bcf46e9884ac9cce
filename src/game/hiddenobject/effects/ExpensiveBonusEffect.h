#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/hiddenobject/effects/BonusText.h"
#include "game/hiddenobject/effects/Delay.h"
#include "game/hiddenobject/effects/ISpyProcess.h"

// The "wow!" of an expensive find in a gold-rush level: a quarter second
// after the find it pops up near the place, drifts a little and fades.
class ExpensiveBonusEffect : public ISpyProcess {
public:
    explicit ExpensiveBonusEffect(FPoint find);
    ~ExpensiveBonusEffect() noexcept(false) override {}

    bool IsFinished() override { return _shown.IsDone(); }
    void Draw() override;
    void Update(float dt) override;

private:
    Delay _wait;
    Delay _shown;
    BonusText _text;
};
