#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

class XmlElement;

// The turning reels of a cassette seen from above, held by the cassette: they
// speed up to their top speed when the movie starts and slow down to a stop
// when it has ended.
class CassetteRols {
public:
    // The "rols" element: "upTexture", "leftRol", "rightRol", each with "textureId".
    explicit CassetteRols(ObjectWeakPointer<XmlElement> xe);

    // Turns by the present speed, then speeds up, or slows down while stopping.
    void Spin(float dt);
    void SetState(float angle, float speed, bool isStopping);

    float GetMaxSpeed() const { return _maxSpeed; }
    // Degrees, 0 to 360.
    float GetAngle() const { return _angle; }
    // Degrees per second.
    float GetSpeed() const { return _speed; }
    bool IsStopping() const { return _isStopping; }
    ObjectWeakPointer<Texture> GetUpTexture() const { return _upTexture.GetPointer(); }
    ObjectWeakPointer<Texture> GetLeftRol() const { return _leftRol.GetPointer(); }
    ObjectWeakPointer<Texture> GetRightRol() const { return _rightRol.GetPointer(); }

private:
    float _maxSpeed;
    UsingPointer<Texture> _upTexture;
    UsingPointer<Texture> _leftRol;
    UsingPointer<Texture> _rightRol;
    float _angle = 0;
    float _speed = 0;
    bool _isStopping = false;
};
