#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/CyclicFloat.h"
#include "game/tank/scenery/BackgroundLayer.h"

#include <string>
#include <vector>

class XmlElement;

// The scenery of the tank: a stack of sprite layers from the template of the
// current tank ("<tank> Background"), split at a fish-zone marker into the
// layers behind the fish and those in front, with light layers that follow the
// tank's lamp. It owns the two slow cycles that all its shadows drift with,
// and carries the tank colour, which the tank fogs with.
class ZOrderBackground {
public:
    // The passes of DrawLayers.
    static constexpr int BEHIND_FISH = 0;
    static constexpr int IN_FRONT_OF_FISH = 1;

    ZOrderBackground();
    ZOrderBackground(const ZOrderBackground&) = delete;
    ZOrderBackground& operator=(const ZOrderBackground&) = delete;

    // Replaces the stack and the colour with those of the current tank.
    void LoadBackground();
    void DrawLayers(int pass);
    void Update(float dt);

    Color GetColor() const { return _color; }
    int GetFishZone() const { return _fishZone; }
    int GetLayerCount() const { return static_cast<int>(_layers.size()); }
    int GetLightLayerCount() const;

protected:
    // Written by the tank: its lamp is installed, and how far it has faded in.
    bool _lightOn = false;
    float _lightFade = 0;

private:
    friend class BackgroundLayer;

    // The sprite of one element of a layer; "else" holds the unlit sprites
    // and names their variables differently.
    ObjectSmartPointer<BaseSprite> MakeSprite(ObjectWeakPointer<XmlElement> xe, bool inElse);
    // A marker in the layer being read: that layer and those after it are in
    // front of the fish.
    void MarkFishZone() { _fishZone = GetLayerCount(); }

    std::vector<BackgroundLayer> _layers;
    int _fishZone = 0;
    CyclicFloat _shadowCycleX;
    CyclicFloat _shadowCycleY;
    Color _color;
};
