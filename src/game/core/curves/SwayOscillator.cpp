/*
 * Turns an offset round a circle whose radius is drawn once, at construction. Update must run once
 * a frame with the elapsed seconds, and the offset is valid from construction on.
 */
#include "game/core/curves/SwayOscillator.h"

#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"

#include <cmath>

SwayOscillator::SwayOscillator(float minAmplitude, float maxAmplitude, float minSpeed, float maxSpeed)
{
    _phase = RandomFloat(2 * Math::PI);
    float hi = minAmplitude < maxAmplitude ? maxAmplitude : minAmplitude;
    _amplitude = minAmplitude + RandomFloat(hi - minAmplitude);
    _minSpeed = minSpeed;
    _maxSpeed = maxSpeed;
    _dx = -_amplitude * std::sin(_phase);
    _dy = _amplitude * std::cos(_phase);
}

void SwayOscillator::Update(float dt)
{
    // After a stall the sway does not jump.
    if (dt > 0.1f)
        dt = 0;
    float speed = _minSpeed + RandomFloat(_maxSpeed - _minSpeed);
    // At a speed of 2 and a dt of 0.05 the angle grows by 0.1 radians.
    _phase = _phase + speed * dt;
    _dx = -_amplitude * std::sin(_phase);
    _dy = _amplitude * std::cos(_phase);
    if (_phase > 2 * Math::PI)
        _phase -= 2 * Math::PI;
}
