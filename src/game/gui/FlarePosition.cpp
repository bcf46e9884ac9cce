/*
 * Drives the pulse with one countdown that covers a wait and the flare after it. The flare is the
 * last _flareLife seconds before zero: with a delay of 3 and a life of 2 the timer starts at 5 and
 * flares once it has fallen to 2.
 */
#include "game/gui/FlarePosition.h"

#include "game/core/Random.h"
#include "game/storage/XmlElement.h"

FlarePosition::FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause,
                             float beforeFirstFlare)
    : _flareLife(flareLife), _flareOnce(flareOnce), _minFlarePause(minFlarePause), _maxFlarePause(maxFlarePause),
      _timer(beforeFirstFlare + flareLife)
{
}

FlarePosition::FlarePosition(ObjectWeakPointer<XmlElement> xe)
    : FlarePosition(xe->GetFloatAttribute("flareLife"), xe->GetBoolAttribute("flareOnce"),
                    xe->GetFloatAttribute("minFlarePause"), xe->GetFloatAttribute("maxFlarePause"),
                    xe->GetFloatAttribute("beforeFirstFlare"))
{
}

void FlarePosition::Update(float dt)
{
    if (_finished)
        return;
    _timer -= dt;
    if (_timer >= 0)
        return;
    _hasFlared = true;
    if (_flareOnce) {
        _finished = true;
        return;
    }
    float pause = _minFlarePause + RandomFloat(_maxFlarePause - _minFlarePause);
    if (pause < _minFlarePause)
        pause = _minFlarePause;
    // Added rather than assigned, so the overshoot carries over: -0.1 with pause 1 and life 2
    // becomes 2.9.
    _timer += pause + _flareLife;
    // A frame longer than a whole cycle starts the next pause afresh.
    if (_timer < 0)
        _timer = pause + _flareLife;
}

bool FlarePosition::IsFlaring() const { return !_finished && 0 <= _timer && _timer <= _flareLife; }

float FlarePosition::GetFlarePhase() const
{
    // Outside a flare the phase is 1, also before the first; the life test prevents a division by
    // zero.
    if (!IsFlaring() || _flareLife <= 0)
        return 1;
    return 1 - _timer / _flareLife;
}
