#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/curves/SplinePath.h"

class XmlElement;

// What every item of every level shares: how a found item pulses and how long
// its flight out of the field takes. Read once from the search field's
// settings ("itemCommon"); the items only read it.
class ISpyItemCommon : public Interface {
public:
    // The element's "pulse" (one "time", any number of "addKey") and "fly"
    // ("baseTime", "speed"), each with a float "value".
    explicit ISpyItemCommon(ObjectWeakPointer<XmlElement> xe);
    ~ISpyItemCommon() noexcept(false) override {}

    // A fixed part plus the distance at the fly speed.
    float GetFlightTime(const FPoint& from, const FPoint& to) const;
    // Slow at first and quicker later, ending a little beyond the target so
    // that the item leaves the field at full speed.
    SplinePath<FPoint> BuildFlightPath(const FPoint& from, const FPoint& to) const;

    float GetPulseTime() const { return _pulseTime; }
    const SplinePath<float>& GetPulse() const { return _pulse; }

private:
    float _pulseTime = 0;
    SplinePath<float> _pulse;
    float _flyBaseTime = 0;
    float _flySpeed = 0;
};
