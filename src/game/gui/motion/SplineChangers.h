#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/curves/SplinePath.h"

class XmlElement;

// Curves that animated controls play back over a progress p from 0 to 1,
// read from the child elements of an element (keys spaced evenly over the
// progress, smooth between them). Without an element a curve is empty and
// gives its neutral value.

// A float curve from "value" attributes, at least two; empty gives 1.
class ScaleChanger {
public:
    explicit ScaleChanger(ObjectWeakPointer<XmlElement> xe);
    float GetScale(float p) const;

private:
    SplinePath<float> _value;
};

// The opacity curve: a scale curve by another name.
class AlphaChanger : public ScaleChanger {
public:
    using ScaleChanger::ScaleChanger;
};

// An angle curve in degrees; empty gives 0.
class AngleChanger {
public:
    explicit AngleChanger(ObjectWeakPointer<XmlElement> xe);
    float GetAngle(float p) const;

private:
    SplinePath<float> _value;
};

// An offset curve from integer "x" and "y" attributes, ending at (0, 0), the
// owner's own position; empty gives (0, 0).
class PathMover {
public:
    explicit PathMover(ObjectWeakPointer<XmlElement> xe);
    FPoint GetPosition(float p) const;

private:
    SplinePath<FPoint> _path;
};
