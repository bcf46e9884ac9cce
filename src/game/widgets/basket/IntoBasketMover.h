#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

#include <string>

class XmlElement;

// The flight of a dropped item's icon into the sell basket: the icon follows a
// key-framed path relative to the basket while it shrinks, and passes behind
// the basket's front part of the way through. The path starts where the icon
// was left, so its first key is set anew by each flight.
class IntoBasketMover : public Interface {
public:
    // Attributes "wholeTime" (seconds, above 0) and "range" (the share of the
    // flight after which the icon is behind the front, strictly between 0 and
    // 1); "key" children with "time" (rising, the last exactly 1), "x", "y"
    // (the icon's lower-left corner relative to the basket) and "size" (above 0).
    explicit IntoBasketMover(ObjectWeakPointer<XmlElement> xe);
    ~IntoBasketMover() noexcept(false) override {}

    // One flight at a time. The origin is where the icon's corner starts,
    // relative to the basket; the message goes to the receiver when it lands.
    void Start(UsingPointer<Texture> texture, Point origin, const std::string& receiver, const std::string& message);
    void Update(float dt);
    // The origin is the basket's screen position.
    void Draw(Point origin);
    bool IsActive() const { return _texture != NULL; }

    float GetTime() const { return _time; }
    float GetRange() const { return _range; }
    // Where the icon's corner is (relative to the basket) and its scale at a
    // share of the flight; the x and y curves are ready once a flight started.
    float GetX(float time) const { return _xSpline.GetValue(time); }
    float GetY(float time) const { return _ySpline.GetValue(time); }
    float GetSize(float time) const { return _sizeSpline.GetValue(time); }

private:
    float _wholeTime;
    float _range;
    KeySpline _xSpline;
    KeySpline _ySpline;
    KeySpline _sizeSpline;
    UsingPointer<Texture> _texture;
    float _time = 0;
    std::string _receiver;
    std::string _message;
};
