#pragma once
#include "game/core/curves/SwayOscillator.h"
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/SpriteMesh.h"

#include <vector>

class Texture;

// A backlit fringe: each node column of the picture flickers on its own
// between about 40 % and full opacity; nothing moves.
class Contrajur : public BaseSprite {
public:
    Contrajur(UsingPointer<Texture> texture, int cols);

    void Draw() override;
    void Update(float dt) override;

private:
    void Place();

    SpriteMesh _mesh;
    std::vector<SwayOscillator> _sways;
};
