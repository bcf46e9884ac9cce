#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/hiddenobject/targets/MegaBubble.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/textures/Texture.h"

#include <string>

// One dive of the ten-dive cycle of diver levels: next (dim number), current
// (the number turns yellow and the bubble pops a little) or done (the picture
// fades to the done bubble). A flying bonus passing close bursts it.
class DiverBubble : public Interface {
public:
    static constexpr int STATE_DONE = 0;
    static constexpr int STATE_CURRENT = 1;
    static constexpr int STATE_NEXT = 2;

    explicit DiverBubble(int index);
    ~DiverBubble() noexcept(false) override {}

    void MakeCurrent();
    void MakeDone();
    // Checks only: the cycle has not reached this bubble yet.
    void ExpectNext();
    void OnBonusEffect(FPoint p);

    void Update(float dt);
    void Draw();

    int GetState() const { return _state; }
    FPoint GetPos() const { return _pos; }
    const Stat::MegaBubble& GetBurst() const { return _megaBubble; }
    const ParticleEffectCollection& GetEffects() const { return _effects; }

private:
    int _index;
    FPoint _pos;
    UsingPointer<Texture> _doneTexture;
    UsingPointer<Texture> _nextTexture;
    ObjectSmartPointer<SmoothTextureChanger> _changer;
    float _scale;
    int _state;
    float _time;
    float _currentTime = 0;
    float _doneTime;
    std::string _numberFont;
    std::string _currentFont;
    float _dimAlpha;
    Stat::MegaBubble _megaBubble;
    ParticleEffectCollection _effects;
};
