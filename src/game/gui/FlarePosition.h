#pragma once

class XmlElement;

// The pulse timer behind sparkles, blinks and short fades: after a delay it
// "flares" for a fixed time, then (unless it flares once only) waits a random
// pause and flares again. Owners update it every frame and read whether it is
// flaring and how far the flare has come (a phase from 0 to 1).
class FlarePosition {
public:
    // The attributes flareLife, flareOnce, minFlarePause, maxFlarePause, beforeFirstFlare.
    explicit FlarePosition(XmlElement& element);
    // With no pauses and no delay the first flare is under way at once.
    FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause, float beforeFirstFlare);

    void Update(float dt);
    bool IsFlaring() const { return 0 <= _flareTimer && _flareTimer <= _flareLife; }
    // 1 - timer / life while flaring; 1 before, between and after flares.
    float GetFlarePhase() const;
    // At least one flare has ended; a one-shot timer then stays finished.
    bool HasFlared() const { return _hasFlared; }
    // After an update that ended a flare: how far the timer went below 0 (0 or negative).
    float GetOvershoot() const { return _overshoot; }
    float GetFlareLife() const { return _flareLife; }

private:
    void Init(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause, float beforeFirstFlare);

    float _minFlarePause = 0;
    float _maxFlarePause = 0;
    float _flareLife = 0;
    float _flareTimer = 0;
    bool _isFlareOnce = false;
    bool _hasFlared = false;
    float _beforeFirstFlare = 0;
    float _overshoot = 0;
};
