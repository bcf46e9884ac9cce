#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"

// A time counter that wraps every _lifeTime seconds; periodic effects (pulses,
// blinking, swaying) keep one each.
class CyclicFloat {
public:
    explicit CyclicFloat(float lifeTime) : _lifeTime(lifeTime), _lifeCounter(0) {}

    // A step of several cycles wraps completely.
    float Update(float f)
    {
        _lifeCounter += f;
        ASSERT(f >= 0);
        ASSERT(_lifeTime > 0);
        _lifeCounter = Math::ReduceStepwise(_lifeCounter, _lifeTime);
        return _lifeCounter;
    }

    // In [0, 1).
    float GetPhase() const
    {
        ASSERT(_lifeCounter < _lifeTime);
        return _lifeCounter / _lifeTime;
    }
    float GetScaledPhase(float k) const { return GetPhase() * k; }
    float GetScaledPhase(int k) const { return GetPhase() * static_cast<float>(k); }

    // A negative value is kept as it is.
    float SetCounter(float v)
    {
        ASSERT(_lifeTime > 0);
        _lifeCounter = Math::ReduceStepwise(v, _lifeTime);
        return _lifeCounter;
    }

    float GetCounter() const { return _lifeCounter; }
    float GetLifeTime() const { return _lifeTime; }

private:
    float _lifeTime;
    float _lifeCounter;
};
