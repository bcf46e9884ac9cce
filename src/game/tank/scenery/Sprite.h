#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"

class Texture;

// A still picture of the scenery.
class Sprite : public BaseSprite {
public:
    explicit Sprite(UsingPointer<Texture> texture);

    void Draw() override;

private:
    UsingPointer<Texture> _texture;
};
