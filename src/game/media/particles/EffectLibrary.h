#pragma once
#include "game/media/particles/ParticleEffect.h"
#include "game/media/particles/ParticleSystem.h"

#include <map>
#include <string>

// The particle systems and effects of the effect files, by name. The stored
// effects are templates that nothing runs: users copy them.
class EffectLibrary {
public:
    // Reads the named systems of a file.
    void LoadParticles(const std::string& fileName);
    // Reads the effects of a file: by reference to library systems when the
    // file's root holds systems itself, else with the systems written inline.
    void LoadEffects(const std::string& fileName);

    // A missing name is reported and answered with an empty system or effect,
    // which is kept under the name.
    const ParticleSystem& GetSystem(const std::string& name);
    const ParticleEffect& GetEffect(const std::string& name);
    // Whether the library holds an effect of that name, asked without a report.
    bool HasEffect(const std::string& name) const { return _effects.count(name) != 0; }
    // Every system of the effect ends by itself.
    bool IsEffectFinite(const std::string& name);

private:
    std::map<std::string, ParticleSystem> _systems;
    std::map<std::string, ParticleEffect> _effects;
};

EffectLibrary& GetEffectLibrary();
