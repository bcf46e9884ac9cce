/*
 * Runs a list of particle effects whose coordinates are relative to the parent.
 */
#include "game/widgets/effects/ParentFrameEffectControl.h"

#include "game/media/particles/ParticleEffect.h"
#include "game/media/render/RenderDevice.h"

void ParentFrameEffectControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // Taking the control's own offset off its screen position leaves the parent's origin: screen x
    // 110 with offset 10 gives 100.
    Point parentOrigin = GetScreenPos() - _position;
    device.Translate(static_cast<float>(parentOrigin.x), static_cast<float>(parentOrigin.y), 0);
    _effects.Draw();
    device.PopMatrix();
}

void ParentFrameEffectControl::AddEffectAt(const std::string& name, float x, float y)
{
    ParticleEffect* effect = _effects.Add(name);
    effect->x = x;
    effect->y = y;
    effect->Start();
}
