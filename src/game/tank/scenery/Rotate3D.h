#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/tank/scenery/BaseSprite.h"

class Texture;

// A picture spinning about its pivot, seen at two fixed tilts: a propeller
// looked at from the side. The sign of the speed gives the direction.
class Rotate3D : public BaseSprite {
public:
    // Angles in degrees, speed in turns per second.
    Rotate3D(UsingPointer<Texture> texture, int pivotX, int pivotY, float angleX, float angleY, float speed);

    void Draw() override;
    void Update(float dt) override;

    // The part of a turn done, 0 to 1.
    float GetPhase() const { return _phase; }

private:
    UsingPointer<Texture> _texture;
    float _angleX;
    float _angleY;
    int _pivotX;
    int _pivotY;
    float _phase = 0;
    float _speed;
};
