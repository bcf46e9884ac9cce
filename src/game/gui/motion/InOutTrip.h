#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"

class XmlElement;

// The way of a panel between its two named places, "in" and "out": the time a
// whole move takes ("time"), the places ("namedPositions") and the pace, an
// easing curve whose inner keys come from the template "path" names (no keys:
// an even pace). Progress runs from 0 at "in" to 1 at "out"; the curve maps it
// to the share of the way, which may overshoot either end.
class InOutTrip {
public:
    static const int DIRECTION_NONE = 0;
    static const int DIRECTION_IN = -1;
    static const int DIRECTION_OUT = 1;

    // The panel must stand at one of the places when it is built.
    InOutTrip(ObjectWeakPointer<XmlElement> xe, Point start);

    bool IsMoving() const;
    void Stop();
    // A move towards the end it stands at arrives at the next step.
    void Head(int direction);
    void JumpTo(float progress);
    // Moves on by dt during a move; true when this step arrived, which ends
    // the move before anyone hears of the arrival, so that whoever is told
    // may start the next one.
    bool Step(float dt);

    float GetShare() const { return _path.GetValue(_progress); }
    FPoint GetPosition() const { return _inPos + (_outPos - _inPos) * GetShare(); }

private:
    void ReadNamedPositions(ObjectWeakPointer<XmlElement> xe, Point start);
    void ReadPath(ObjectWeakPointer<XmlElement> xe);

    FPoint _inPos;
    FPoint _outPos;
    float _totalTime;
    float _progress = 0;
    int _direction = DIRECTION_NONE;
    KeySpline _path;
};
