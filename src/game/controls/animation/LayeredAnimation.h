#pragma once
#include "game/controls/animation/LayerSet.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <memory>

// A small scripted cartoon in a fixed window: the layers of "mults.xml", moved
// every frame by the functions of "mult.lua" ("AnimationReset" and
// "AnimationInit" once, then "AnimationDo" with the frame time) through a
// player in the controller manager. It always sits at the same place, and
// draws nothing outside its window.
class LayeredAnimation : public MouseTransparentControl {
public:
    static constexpr int LEFT = 70;
    static constexpr int BOTTOM = 520;
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 250;

    LayeredAnimation(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    // Dropping the set ends the player, which only watches it.
    ~LayeredAnimation() noexcept(false) override = default;

    void Draw() override;
    // The player moves the animation on.
    void Update(float) override {}

    const LayerSet& GetLayerSet() const { return *_layerSet; }

private:
    // Owned here alone; the player and the scripts see the layers, not the set.
    std::shared_ptr<LayerSet> _layerSet;
};
