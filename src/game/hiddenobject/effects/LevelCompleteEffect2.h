#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/effects/Delay.h"
#include "game/hiddenobject/effects/ISpyProcess.h"
#include "game/media/particles/ParticleEffectWrapper.h"

// The fireworks of a finished level: after a second the music is lowered, the
// fanfare plays and the effect "LevelComplete" bursts in the middle of the
// screen; the level's end waits until it is over.
class LevelCompleteEffect2 : public ISpyProcess {
public:
    LevelCompleteEffect2();
    ~LevelCompleteEffect2() noexcept(false) override {}

    bool IsFinished() override;
    void Draw() override;
    void Update(float dt) override;

private:
    Delay _delay;
    ObjectSmartPointer<ParticleEffectWrapper> _effect;
};
