#pragma once
#include "game/core/geometry/CyclicFloat.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

class XmlElement;

// A pulsing arrow that points at a place on the screen: a picture at a point,
// turned by an angle, that breathes along and across its axis and moves back
// and forth along it once a second. Its owner updates and draws it.
class DirectArrow : public Interface {
public:
    // "x", "y" (the point), "arrow" (texture id) and the optional "angle" in
    // degrees; without an angle the id's words "left", "right", "up" or
    // "down" turn it, the first of them in that order that the id holds.
    explicit DirectArrow(ObjectWeakPointer<XmlElement> xe);
    ~DirectArrow() noexcept(false) override {}

    void Update(float dt) { _pulse.Update(dt); }
    // Under the current transform.
    void Draw();

    Point GetPosition() const { return _position; }
    void SetPosition(Point position) { _position = position; }
    float GetAngle() const { return _angle; }

private:
    float _amplitude;
    UsingPointer<Texture> _texture;
    CyclicFloat _pulse;
    float _angle = 0;
    Point _position;
};
