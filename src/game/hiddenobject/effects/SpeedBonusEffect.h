#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/hiddenobject/effects/BonusText.h"
#include "game/hiddenobject/effects/Delay.h"
#include "game/hiddenobject/effects/ISpyProcess.h"

// The speed bonus of a quick find: the title ("EffectSpeedBonus") pops up
// near the find a quarter second later, the amount "+$n" half a second later
// just below it; each grows in, stays and shrinks away on its own timing.
class SpeedBonusEffect : public ISpyProcess {
public:
    SpeedBonusEffect(FPoint find, int bonus);
    ~SpeedBonusEffect() noexcept(false) override {}

    bool IsFinished() override { return _titleShown.IsDone() && _amountShown.IsDone(); }
    void Draw() override;
    void Update(float dt) override;
    int GetBonus() const { return _bonus; }

private:
    Delay _titleWait;
    Delay _titleShown;
    Delay _amountWait;
    Delay _amountShown;
    int _bonus;
    BonusText _title;
    BonusText _amount;
};
