#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"
#include "game/tank/scenery/SpriteMesh.h"

class CyclicFloat;
class Texture;

// A shadow on the scenery whose upper edge drifts with the two slow cycles
// of its background, so that every shadow of a tank moves in step.
class Shadow : public BaseSprite {
public:
    // The cycles belong to the background, which outlives its shadows.
    Shadow(UsingPointer<Texture> texture, const CyclicFloat* cycleX, const CyclicFloat* cycleY, float shift);

    void Draw() override;
    void Update(float dt) override;

private:
    void Place();

    SpriteMesh _mesh;
    float _shift;
    const CyclicFloat* _cycleX;
    const CyclicFloat* _cycleY;
};
