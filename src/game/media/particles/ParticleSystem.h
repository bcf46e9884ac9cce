#pragma once
#include "game/media/particles/Particle.h"

#include <string>
#include <vector>

class OldTexture;
class TiXmlElement;

// One emitter: up to MAX_PARTICLES textured quads that are born at the emitter
// point, move and change along their life, die and are born again. A system is
// a value: copying it copies every particle and curve, while the texture stays
// shared with the texture cache.
class ParticleSystem {
public:
    // The shared particle vertex buffer holds this many quads.
    static constexpr int MAX_PARTICLES = 300;

    enum EmitterType { EMITTER_POINT, EMITTER_LINE, EMITTER_RECT, EMITTER_ELLIPSE };

    ParticleSystem();

    // Fills a default-constructed system from a ParticleSystem element.
    void Load(const TiXmlElement* element);
    // Restarts the system: every particle waits for its first birth again.
    void Reset();
    void Advance(float dt);
    // Draws the live particles in one call through the shared vertex buffer.
    void Draw();

    // Counting: dying particles are counted and no longer reborn.
    void StopRebirth()
    {
        _countDead = true;
        _reborn = false;
    }
    // Every particle has died since counting began (at once without particles).
    bool IsSpent() const { return _deadCount == int(_particles.size()); }

    float Time() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }
    OldTexture* GetTexture() const { return _tex; }

    // The emitter point, set by the owning effect.
    float positionX = 0;
    float positionY = 0;

private:
    void Emit(Particle& particle, std::size_t index);
    float DrawLife() const;
    void ReadParameter(const TiXmlElement* element, ParticleParameterIndex index, const char* name);
    void LoadTexture(const std::string& text);
    void CheckFrameSize(const std::string& file);
    void InitializeParticles();

    std::vector<Particle> _particles;
    float _lifeInitial = 0;
    float _lifeVariation = 0;
    float _time = 0;
    float _startTime = 0;
    OldTexture* _tex = nullptr;
    bool _isAnimation = false;
    int _frameWidth = 1;
    int _frameHeight = 1;
    bool _isScaledNonproportional = false;
    bool _isEqualCreateTime = false;
    bool _reborn = true;
    bool _countDead = false;
    int _deadCount = 0;
    bool _additive = true;
    EmitterType _emitterType = EMITTER_POINT;
    float _emitterAngle = 0;
    float _emitterRange = 0;
    float _emitterOrientation = 0;
    float _shapeSize1 = 0;
    float _shapeSize2 = 0;
    float _shapeSize3 = 0;
    ParticleParameters _params;
    bool _linkedParticles = false;
    bool _orientParticles = false;
    bool _isVelocity = false;
    bool _isEqual = false;
};
