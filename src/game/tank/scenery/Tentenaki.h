#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/NodeSways.h"
#include "game/tank/scenery/SpriteMesh.h"

class Texture;

// Waving tentacles: the middle of the picture stays put and the rest sways
// the more the farther it lies from it.
class Tentenaki : public BaseSprite {
public:
    Tentenaki(UsingPointer<Texture> texture, float shift);

    void Draw() override;
    void Update(float dt) override;

private:
    SpriteMesh _mesh;
    NodeSways _sways;
};
