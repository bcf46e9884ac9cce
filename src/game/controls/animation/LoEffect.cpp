/*
 * Runs a particle effect as a layer object, passing the object's position and time on to it.
 */
#include "game/controls/animation/LoEffect.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/storage/xml/nodes/XmlElement.h"

LoEffect::LoEffect(ObjectWeakPointer<XmlElement> xe)
    : _effect(GetEffectLibrary().GetEffect(xe->GetStringAttribute("effect")))
{
    _effect.Start();
}

void LoEffect::Draw()
{
    _effect.x = x;
    _effect.y = y;
    _effect.Draw();
}

void LoEffect::Update(float dt)
{
    if (isVisible)
        _effect.Update(dt);
}

void LoEffect::Do(const std::string& command)
{
    if (command != "Reset")
        return;
    // Placed before the start, as the effect otherwise still has the position of the last Draw.
    _effect.x = x;
    _effect.y = y;
    _effect.Start();
}
