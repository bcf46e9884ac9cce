/*
 * Counts a timer down and reports its end once, leaving exactly zero.
 */
#include "game/hiddenobject/effects/Delay.h"

bool Delay::Update(float dt)
{
    if (_isDone)
        return false;
    _timeLeft -= dt;
    if (_timeLeft < 0) {
        _timeLeft = 0;
        _isDone = true;
        return true;
    }
    return false;
}
