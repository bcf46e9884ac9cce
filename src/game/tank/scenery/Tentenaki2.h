#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/NodeSways.h"
#include "game/tank/scenery/SpriteMesh.h"

class Texture;

// Tentacles on a grid of the holder's choosing, still at a chosen node and
// swaying more away from it, with a softer rise than Tentenaki's.
class Tentenaki2 : public BaseSprite {
public:
    Tentenaki2(UsingPointer<Texture> texture, float shift, int columns, int rows, int centerColumn, int centerRow);

    void Draw() override;
    void Update(float dt) override;

private:
    SpriteMesh _mesh;
    NodeSways _sways;
};
