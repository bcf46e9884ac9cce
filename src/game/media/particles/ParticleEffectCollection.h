#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/particles/ParticleEffectWrapper.h"

#include <list>
#include <string>

// The effects of a game object, which moves them on and draws them itself;
// finished effects leave the collection at the update that finishes them.
class ParticleEffectCollection : public Interface {
public:
    ~ParticleEffectCollection() noexcept(false) override {}

    // A started effect at (x, y), also kept here.
    ObjectSmartPointer<ParticleEffectWrapper> Add(const std::string& name, float x, float y);
    void Update(float dt);
    void Draw();
    // Every effect ends at once: none is drawn again, and the next update lets them go.
    void FinishAll();

    std::size_t Count() const { return _effects.size(); }

private:
    std::list<ObjectSmartPointer<ParticleEffectWrapper>> _effects;
};
