/*
 * Ages and draws a list of layered effects; an ended effect is erased before its turn to update,
 * and erase's returned iterator carries the loop on.
 */
#include "game/media/particles/LayeredEffectList.h"

void UpdateEffects(LayeredEffectList& effects, float dt)
{
    for (auto i = effects.begin(); i != effects.end();) {
        if (i->second->IsFinished()) {
            i = effects.erase(i);
            continue;
        }
        i->second->Update(dt);
        ++i;
    }
}

void DrawEffects(LayeredEffectList& effects, int layer)
{
    for (auto& entry : effects)
        if (entry.first == layer)
            entry.second->Draw();
}
