#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/NodeSways.h"
#include "game/tank/scenery/SpriteMesh.h"

class Texture;

// Food crumbs: the four corners of the picture wobble each on its own.
class Kroshki : public BaseSprite {
public:
    Kroshki(UsingPointer<Texture> texture, float shift);

    void Draw() override;
    void Update(float dt) override;

private:
    SpriteMesh _mesh;
    NodeSways _sways;
};
