#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/movies/player/MoviePlayerDynamicObject.h"

// A particle effect of the movie, drawn in the object's frame while its
// particles leave from the emitter point given in movie coordinates.
class MoviePlayerEffect : public MoviePlayerDynamicObject {
public:
    MoviePlayerEffect(ObjectWeakPointer<XmlElement> element, int frameCount);

    void Draw() override { _effect.Draw(); }
    void Advance(float dt) override;
    void Start() override { _effect.Start(); }
    void Stop() override;

    const ParticleEffect& GetEffect() const { return _effect; }
    // The emitter point in the object's own frame at the current time.
    FPoint EmitterInObjectFrame() const;

private:
    ParticleEffect _effect;
};
