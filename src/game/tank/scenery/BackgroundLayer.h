#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/tank/scenery/BaseSprite.h"

#include <vector>

class XmlElement;
class ZOrderBackground;

// One layer of a tank's scenery. An ordinary layer shows its sprites; a light
// layer (one with a "name") follows the tank's lamp: lit sprites while the
// lamp is on, the sprites of its "else" while it is off, and the lit ones
// faded in over the unlit ones while it is switched on.
class BackgroundLayer {
public:
    using Sprites = std::vector<ObjectSmartPointer<BaseSprite>>;

    // Reads one layer element of the background template.
    BackgroundLayer(ZOrderBackground& owner, ObjectWeakPointer<XmlElement> xe);

    void Draw();
    void Update(float dt);

    bool IsLightLayer() const { return _lightOn != nullptr; }

private:
    // The owner's lamp switch and fade; null for an ordinary layer.
    const bool* _lightOn = nullptr;
    const float* _lightFade = nullptr;
    Sprites _sprites;
    Sprites _elseSprites;
};
