#include "game/gui/FlarePosition.h"

#include "game/core/Assert.h"
#include "game/core/Random.h"
#include "game/storage/XmlElement.h"

#include <algorithm>

namespace {

// Below this a pause or delay counts as none.
constexpr float NO_TIME = 0.00001f;
// Keeps the top of the pause range out of reach, as every random range of the game does.
constexpr float RANGE_MARGIN = 0.001f;

} // namespace

FlarePosition::FlarePosition(XmlElement& element)
{
    float life = element.GetFloatAttribute("flareLife");
    bool once = element.GetBoolAttribute("flareOnce");
    float minPause = element.GetFloatAttribute("minFlarePause");
    float maxPause = element.GetFloatAttribute("maxFlarePause");
    float before = element.GetFloatAttribute("beforeFirstFlare");
    Init(life, once, minPause, maxPause, before);
    ASSERT_TEXT(_flareLife >= 0 && _minFlarePause >= 0 && _maxFlarePause >= 0,
                "_flareLife >= 0 && _minFlarePause >=0 && _maxFlarePause >=0");
}

FlarePosition::FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause,
                             float beforeFirstFlare)
{
    ASSERT_TEXT(flareLife >= 0 && minFlarePause >= 0 && maxFlarePause >= 0,
                "flareLife >= 0 && minFlarePause >=0 && maxFlarePause >=0");
    Init(flareLife, flareOnce, minFlarePause, maxFlarePause, beforeFirstFlare);
    // At _flareTimer == _flareLife the phase would read 1: start a hair inside the flare.
    if (minFlarePause < NO_TIME && maxFlarePause < NO_TIME && beforeFirstFlare < NO_TIME)
        _flareTimer = flareLife - NO_TIME;
}

void FlarePosition::Init(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause,
                         float beforeFirstFlare)
{
    _minFlarePause = minFlarePause;
    _maxFlarePause = std::max(minFlarePause, maxFlarePause);
    _flareLife = flareLife;
    _isFlareOnce = flareOnce;
    _hasFlared = false;
    _beforeFirstFlare = beforeFirstFlare;
    _flareTimer = beforeFirstFlare + flareLife;
    _overshoot = 0;
}

void FlarePosition::Update(float dt)
{
    if (_isFlareOnce && _hasFlared && _flareTimer <= 0)
        return;
    ASSERT_TEXT(_flareLife >= 0, "_flareLife >= 0");
    _flareTimer -= dt;
    if (_flareTimer > 0) {
        _overshoot = 0;
        return;
    }
    _overshoot = _flareTimer;
    _hasFlared = true;
    if (_isFlareOnce)
        return;
    // The pause counts from the true end of the flare: the overshoot is carried.
    float pause = static_cast<float>(Random::Rand()) * ((_maxFlarePause - _minFlarePause) - RANGE_MARGIN) *
                  (1.0f / Random::RANDOM_MAX);
    _flareTimer = pause + _minFlarePause + _flareTimer + _flareLife;
}

float FlarePosition::GetFlarePhase() const
{
    if (0 <= _flareTimer && _flareTimer < _flareLife && _flareLife > 0)
        return 1 - _flareTimer / _flareLife;
    return 1;
}
