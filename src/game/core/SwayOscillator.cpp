/*
 * Moves an offset round a circle at a varying pace. The constructor draws the starting angle and a
 * radius that then stays fixed; each Update draws a speed, advances the angle and derives the
 * offset from it.
 */
#include "game/core/SwayOscillator.h"

#include "game/core/Math.h"
#include "game/core/Random.h"

#include <cmath>

namespace {

// rand() * (range - 0.001) / 32767, in double as the formula is written.
float RandomUpTo(float range)
{
    return static_cast<float>(Random::Rand() * (range - 0.001) / Random::RANDOM_MAX);
}

} // namespace

SwayOscillator::SwayOscillator(float minAmplitude, float maxAmplitude, float minSpeed, float maxSpeed)
{
    _phase = RandomUpTo(2 * Math::PI);
    // A maximum below the minimum is raised to it, so the range passed on is never negative.
    float hi = minAmplitude < maxAmplitude ? maxAmplitude : minAmplitude;
    _amplitude = minAmplitude + RandomUpTo(hi - minAmplitude);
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
    float speed = _minSpeed + RandomUpTo(_maxSpeed - _minSpeed);
    _phase = _phase + speed * dt;
    _dx = -_amplitude * std::sin(_phase);
    _dy = _amplitude * std::cos(_phase);
    // Wrapping after the offset is computed changes nothing in it, since sine and cosine repeat
    // every turn.
    if (_phase > 2 * Math::PI)
        _phase -= 2 * Math::PI;
}
