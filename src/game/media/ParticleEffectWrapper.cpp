/*
 * Takes the named effect from the library and places it at (x, y) before starting it, so it starts
 * from there.
 */
#include "game/media/ParticleEffectWrapper.h"

#include "game/media/EffectLibrary.h"

ParticleEffectWrapper::ParticleEffectWrapper(const std::string& name, float x, float y)
    : effect(GetEffectLibrary().GetEffect(name))
{
    effect.x = x;
    effect.y = y;
    effect.Start();
}
