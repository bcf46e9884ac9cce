/*
 * Copies the named library effect and starts it, placing it first because Start passes the
 * position on.
 */
#include "game/media/particles/ParticleEffectWrapper.h"

#include "game/media/particles/EffectLibrary.h"

ParticleEffectWrapper::ParticleEffectWrapper(const std::string& name, float x, float y)
    : effect(GetEffectLibrary().GetEffect(name))
{
    effect.x = x;
    effect.y = y;
    effect.Start();
}
