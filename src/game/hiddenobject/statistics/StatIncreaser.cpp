/*
 * Steps a shown value up to its target on accumulated time, nothing moving until Start is called.
 * Each update may play the counter sample and then take as many unit steps as the elapsed time
 * covers.
 */
#include "game/hiddenobject/statistics/StatIncreaser.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/statistics/StatSounds.h"

#include <cmath>

namespace Stat {

namespace {

const float MIN_STEP = 0.01f;
const float BASE_STEP = 0.5f;
const float SOUND_PERIOD = 2.5f;
// Long enough ago that the first update after the start ticks.
const float NO_SOUND_YET = -3.0f;
const char* const COUNTER_SAMPLE = "counter";

} // namespace

Increaser::Increaser(int start, int target)
    : _start(start), _target(target), _minStep(MIN_STEP), _baseStep(BASE_STEP), _current(start),
      _soundPeriod(SOUND_PERIOD), _lastSoundTime(NO_SOUND_YET)
{
}

void Increaser::Start()
{
    ASSERT_TEXT(!_isStarted, "!_isStarted");
    _isStarted = true;
    _current = _start;
}

void Increaser::Update(float dt)
{
    if (!_isStarted)
        return;
    _elapsed += dt;
    if (_current < _target && _elapsed > _lastSoundTime + _soundPeriod && dt < LONG_STEP) {
        PlaySample(COUNTER_SAMPLE);
        _lastSoundTime = _elapsed;
    }
    // The step depends on the distance left, rounded up to a power of two: 100 left gives n = 128
    // and 0.5 / 128, about 0.004 seconds.
    while (_current < _target) {
        int d = _target - _current;
        int n = 1;
        if (d >= 2)
            while (n < d)
                n *= 2;
        float step = std::fmin(_minStep, _baseStep / float(n));
        if (_lastStepTime + step < _elapsed) {
            ++_current;
            // Advancing by the step, not to the current time, carries the remainder over.
            _lastStepTime += step;
        } else {
            break;
        }
    }
}

} // namespace Stat
