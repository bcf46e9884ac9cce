#pragma once
#include "game/core/objects/Interface.h"
#include "game/media/particles/ParticleEffect.h"

#include <string>

// A running copy of a library effect, shared through hard pointers; its owner
// moves it on, draws it and may move or restart it.
class ParticleEffectWrapper : public Interface {
public:
    // Started at (x, y).
    ParticleEffectWrapper(const std::string& name, float x, float y);
    ~ParticleEffectWrapper() noexcept(false) override {}

    ParticleEffect effect;
};
