#pragma once
#include "game/core/ObjectWeakPointer.h"

class XmlElement;

// A timer for things that light up now and then: it waits, flares for
// flareLife seconds with a phase rising from 0 to 1, then pauses a random
// time and flares again, or, when flareOnce, finishes after its one flare.
class FlarePosition {
public:
    FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause, float beforeFirstFlare);
    // The attributes of the same names; the element must have them all.
    explicit FlarePosition(ObjectWeakPointer<XmlElement> xe);

    void Update(float dt);
    bool IsFlaring() const;
    // 0..1 while flaring, else 1.
    float GetFlarePhase() const;
    bool IsFinished() const { return _finished; }
    // At least one flare has ended, for repeating timers too.
    bool HasFlared() const { return _hasFlared; }
    float GetTimer() const { return _timer; }
    float GetFlareLife() const { return _flareLife; }

private:
    float _flareLife;
    bool _flareOnce;
    float _minFlarePause;
    float _maxFlarePause;
    float _timer;
    bool _finished = false;
    bool _hasFlared = false;
};
