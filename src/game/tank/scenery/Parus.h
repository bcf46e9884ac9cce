#pragma once
#include "game/core/curves/SwayOscillator.h"
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/SpriteMesh.h"

class Texture;

// A sail whose lower edge bellies out and back in an ellipse.
class Parus : public BaseSprite {
public:
    Parus(UsingPointer<Texture> texture, float shift);

    void Draw() override;
    void Update(float dt) override;

private:
    void Place();

    SpriteMesh _mesh;
    SwayOscillator _sway;
};
