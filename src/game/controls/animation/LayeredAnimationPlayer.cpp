#include "game/controls/animation/LayeredAnimationPlayer.h"

#include "game/app/scripts/ScriptMap.h"

LayeredAnimationPlayer::LayeredAnimationPlayer(std::weak_ptr<LayerSet> layerSet) : _layerSet(std::move(layerSet))
{
    ScriptMap::CallLuaFunction("AnimationReset");
}

// The set is held for the whole update: a script that replaces the screen
// destroys the animation's control, and the set must outlive this call.
void LayeredAnimationPlayer::Update(float dt)
{
    std::shared_ptr<LayerSet> layerSet = _layerSet.lock();
    if (!layerSet)
        return;
    for (const std::shared_ptr<AnimLayer>& layer : layerSet->GetLayers())
        layer->Update(dt);
    ScriptMap::CallLuaFunction("AnimationDo", dt);
}

bool LayeredAnimationPlayer::IsFinished() { return _layerSet.expired(); }
