/*
 * Keeps started effects for an owner that updates and draws them. The effect's finished flag
 * drives removal, whether its own update, FinishAll or another holder of the wrapper set it.
 */
#include "game/media/particles/ParticleEffectCollection.h"

ObjectSmartPointer<ParticleEffectWrapper> ParticleEffectCollection::Add(const std::string& name, float x, float y)
{
    ObjectSmartPointer<ParticleEffectWrapper> wrapper(new ParticleEffectWrapper(name, x, y));
    _effects.push_back(wrapper);
    return wrapper;
}

void ParticleEffectCollection::Update(float dt)
{
    for (auto element = _effects.begin(); element != _effects.end();) {
        ParticleEffect& effect = (*element)->effect;
        if (!effect.finished)
            effect.Update(dt);
        // Tested again because the update may just have set it; erasing drops only this list's
        // pointer.
        if (effect.finished)
            element = _effects.erase(element);
        else
            ++element;
    }
}

void ParticleEffectCollection::Draw()
{
    for (auto& element : _effects)
        if (!element->effect.finished)
            element->effect.Draw();
}

void ParticleEffectCollection::FinishAll()
{
    // Nothing is erased here, so Count still includes these effects until the next Update.
    for (auto& element : _effects)
        element->effect.finished = true;
}
