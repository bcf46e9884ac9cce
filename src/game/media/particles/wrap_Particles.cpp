#include "game/media/particles/wrap_Particles.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleEffect.h"

#include <luabind/luabind.hpp>

#include <string>

namespace {

void LoadParticles(const std::string& fileName) { GetEffectLibrary().LoadParticles(fileName); }

void LoadEffects(const std::string& fileName) { GetEffectLibrary().LoadEffects(fileName); }

} // namespace

void BindParticlesLua(lua_State* L)
{
    using namespace luabind;
    module(L)[
        // Scripts only hand effects on; they have no operations of their own.
        class_<ParticleEffect>("Effect"), def("LoadParticles", &LoadParticles), def("LoadEffects", &LoadEffects)];
}
