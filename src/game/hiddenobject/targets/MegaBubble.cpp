#include "game/hiddenobject/targets/MegaBubble.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const float BURST_SECONDS = 0.2f;

void SetKeys(KeySpline& spline, std::initializer_list<std::pair<float, float>> timesAndValues)
{
    for (const auto& key : timesAndValues)
        spline.AddKey(key.second, key.first);
    spline.CalculateGradient(false);
}

} // namespace

namespace Stat {

MegaBubble::MegaBubble() : _duration(BURST_SECONDS)
{
    // Opaque until the last tenth; swells by a fifth at once, then to 1.4; lifts
    // off after a third of the burst.
    SetKeys(_burstAlpha, {{0.0f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
    SetKeys(_burstScale, {{0.0f, 1.0f}, {0.2f, 1.2f}, {0.8f, 1.2f}, {1.0f, 1.4f}});
    SetKeys(_burstRise, {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.4f, 5.0f}, {1.0f, 10.0f}});
}

void MegaBubble::Start()
{
    _progress = 0;
    _isActive = true;
}

void MegaBubble::Update(float dt)
{
    if (_isActive)
        _progress = std::min(std::max(_progress + dt / _duration, 0.0f), 1.0f);
}

float MegaBubble::GetAlpha() const { return std::min(std::max(_burstAlpha.GetValue(_progress), 0.0f), 1.0f); }

} // namespace Stat
