#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/particles/EffectBase.h"

#include <list>
#include <utility>

// The short effects of one owner in the order they were added, each under the
// layer number of the drawing pass it belongs to. The list owns the effects.
using LayeredEffectList = std::list<std::pair<int, ObjectSmartPointer<EffectBase>>>;

// Erases the effects that are over and moves the others on by dt, first to
// last. An effect that ends during its update stays until the next call, so it
// is drawn once more in its final state.
void UpdateEffects(LayeredEffectList& effects, float dt);

// Draws, in list order, the effects of the one layer.
void DrawEffects(LayeredEffectList& effects, int layer);
