#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/NodeSways.h"
#include "game/tank/scenery/SpriteMesh.h"

class Texture;

// A plant painted into the scenery: its foot stays put and it sways more the
// higher up, by up to shift pixels at the top.
class Waterplant : public BaseSprite {
public:
    Waterplant(UsingPointer<Texture> texture, float shift);

    void Draw() override;
    void Update(float dt) override;

private:
    SpriteMesh _mesh;
    NodeSways _sways;
};
