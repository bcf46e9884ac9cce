#pragma once
#include "game/controls/animation/LayerSet.h"
#include "game/core/time/IController.h"

#include <memory>

// Moves a layered animation on every frame: the objects' own time first, then
// the script's "AnimationDo". It watches the set rather than owning it, so
// that the animation's end is its own: once the set has gone it does nothing
// and answers that it is finished.
class LayeredAnimationPlayer : public IController {
public:
    // Calls the script's "AnimationReset".
    explicit LayeredAnimationPlayer(std::weak_ptr<LayerSet> layerSet);

    void Update(float dt) override;
    bool IsFinished() override;

private:
    std::weak_ptr<LayerSet> _layerSet;
};
