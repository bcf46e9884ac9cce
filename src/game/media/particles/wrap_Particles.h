#pragma once

struct lua_State;

// Script names of the particle effects: the class "Effect" and the loaders
// "LoadParticles" and "LoadEffects" of the effect library. Built into the
// library that owns the Lua state, which calls it once while it registers the bindings.
void BindParticlesLua(lua_State* L);
