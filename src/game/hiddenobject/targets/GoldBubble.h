#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/UsingPointer.h"
#include "game/hiddenobject/targets/MegaBubble.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/textures/Texture.h"

// A tenth of the gold-rush gauge: the done picture fills the bubble from the
// left as far as its share of the money is collected; the fill never drops.
class GoldBubble : public Interface {
public:
    explicit GoldBubble(int index);
    ~GoldBubble() noexcept(false) override {}

    // 0..1, never below the present fill.
    void SetFill(float newFullCoeff);
    void OnBonusEffect(FPoint p);

    void Update(float dt);
    void Draw();

    float GetFill() const { return _fullCoeff; }
    bool IsFull() const { return _isFull; }
    FPoint GetPos() const { return _pos; }
    const Stat::MegaBubble& GetBurst() const { return _megaBubble; }
    const ParticleEffectCollection& GetEffects() const { return _effects; }

private:
    FPoint _pos;
    UsingPointer<Texture> _doneTexture;
    UsingPointer<Texture> _nextTexture;
    float _scale;
    float _fullCoeff = 0;
    float _time;
    float _fullTime = 0;
    bool _isFull = false;
    Stat::MegaBubble _megaBubble;
    ParticleEffectCollection _effects;
};
