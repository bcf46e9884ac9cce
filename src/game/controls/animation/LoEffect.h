#pragma once
#include "game/controls/animation/LayerObject.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/particles/ParticleEffect.h"

class XmlElement;

// A running copy of a library particle effect on a layer. It sits at the
// object's position under the layer's transform alone: the object's own scale,
// angle, pivot and colour do not reach it. Hidden, it stands still.
class LoEffect : public LayerObject {
public:
    explicit LoEffect(ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;
    // "Reset" starts the effect afresh at the object's position.
    void Do(const std::string& command) override;

    const ParticleEffect& GetEffect() const { return _effect; }

private:
    ParticleEffect _effect;
};
