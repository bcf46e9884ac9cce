#pragma once
#include "game/core/Color.h"
#include "game/core/CyclicFloat.h"

#include <vector>

// The scenery of the tank: a stack of layers from the template of the current
// tank ("<tank> Background"), split at a fish-zone marker into the layers
// behind the fish and those in front, with light layers that follow the
// tank's lamp. It carries the tank colour, which the tank fogs with. For now
// it reads the stack and draws nothing; the tank already calls both passes.
class ZOrderBackground {
public:
    // The passes of DrawLayers.
    static constexpr int BEHIND_FISH = 0;
    static constexpr int IN_FRONT_OF_FISH = 1;

    ZOrderBackground();

    // Reads the stack and the colour of the current tank afresh.
    void LoadBackground();
    void DrawLayers(int pass);
    void Update(float dt);

    Color GetColor() const { return _color; }
    int GetFishZone() const { return _fishZone; }
    int GetLayerCount() const { return static_cast<int>(_isLightLayer.size()); }
    int GetLightLayerCount() const;

protected:
    // Written by the tank: its lamp is installed, and how far it has faded in.
    bool _lightOn = false;
    float _lightFade = 0;

private:
    std::vector<bool> _isLightLayer;
    int _fishZone = 0;
    CyclicFloat _shadowCycleX;
    CyclicFloat _shadowCycleY;
    Color _color;
};
