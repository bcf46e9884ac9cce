#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/motion/FlarePosition.h"

class XmlElement;

// How a kind of fish speeds up and how slow it may swim, from its "fishInfo".
// A fish and its followers read it alike, so a school keeps one pace.
class FishPace {
public:
    FishPace() = default;
    explicit FishPace(ObjectWeakPointer<XmlElement> info);

    float GetAcceleration() const { return _acceleration; }
    float GetMinSpeed() const { return _minSpeed; }
    // The timer of one burst of speed: "accTime" long, then a pause of
    // "minPause" to "maxPause".
    FlarePosition NewAccelerationTimer() const { return FlarePosition(_accTime, false, _minPause, _maxPause, 0); }

private:
    float _acceleration = 0;
    float _accTime = 1;
    float _minPause = 0;
    float _maxPause = 0;
    float _minSpeed = 0;
};
