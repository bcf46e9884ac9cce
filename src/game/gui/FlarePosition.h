#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectWeakPointer.h"

class XmlElement;

// A pulse timer: after a first delay it flares for a fixed time, then (unless
// it flares once) waits a random pause and flares again. The phase rises from
// 0 to 1 over each flare. Owners update it every frame.
class FlarePosition : public Interface {
public:
    // Attributes flareLife, flareOnce, minFlarePause, maxFlarePause and beforeFirstFlare.
    explicit FlarePosition(ObjectWeakPointer<XmlElement> xe);
    // With no pauses and no delay the flare is under way at once, its phase near 0.
    FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause, float beforeFirstFlare);

    void Update(float dt);
    bool IsFlaring() const;
    float GetFlarePhase() const;

    float _minFlarePause;
    float _maxFlarePause;
    float _flareLife;
    float _flareTimer;
    bool _isFlareOnce;
    bool _hasFlared = false;
    float _beforeFirstFlare;
    // After the update that ended a flare, the part of its step beyond the end (0 or less).
    float _overshoot = 0;
};
