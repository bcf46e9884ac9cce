#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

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

    // A sample played as each flare starts; none by default.
    void SetSampleName(const std::string& name) { _sampleName = name; }

    void Update(float dt);
    bool IsFlaring() const;
    // 0..1 while flaring, else 1.
    float GetFlarePhase() const;
    // At least one flare has ended, for repeating timers too.
    bool HasFlared() const { return _hasFlared; }
    // A once-only timer whose flare has ended.
    bool IsFinished() const { return _isFlareOnce && _hasFlared; }
    // Time left until the end of the coming or running flare.
    float GetTimer() const { return _flareTimer; }
    float GetFlareLife() const { return _flareLife; }
    // After the update that ended a flare, the part of its step beyond the end (0 or less).
    float GetOvershoot() const { return _overshoot; }

private:
    void PlayStartSample();

    float _minFlarePause;
    float _maxFlarePause;
    float _flareLife;
    float _flareTimer;
    bool _isFlareOnce;
    bool _hasFlared = false;
    float _beforeFirstFlare;
    float _overshoot = 0;
    std::string _sampleName;
};
