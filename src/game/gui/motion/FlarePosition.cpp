/*
 * Times a flare that is shown once or again and again with random pauses. A single timer counts
 * down through both phases: above the flare life it is waiting, from the flare life down to zero
 * it is flaring, and at zero the flare is over. Update moves the timer and plays the start sample,
 * while IsFlaring and GetFlarePhase only read it.
 */
#include "game/gui/motion/FlarePosition.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

// Below this every pause and the delay count as none.
const float NO_WAIT = 0.00001f;
// Keeps the longest pause itself out of reach.
const float PAUSE_MARGIN = 0.001f;
const float RANDOM_SCALE = 1.0f / 32767;

} // namespace

FlarePosition::FlarePosition(ObjectWeakPointer<XmlElement> xe)
    : _minFlarePause(0), _maxFlarePause(0), _flareLife(xe->GetFloatAttribute("flareLife")), _flareTimer(0),
      _isFlareOnce(xe->GetBoolAttribute("flareOnce")), _beforeFirstFlare(0)
{
    _minFlarePause = xe->GetFloatAttribute("minFlarePause");
    // A maximum below the minimum is raised to it: 2 and 0 give a pause of about 2.
    _maxFlarePause = std::max(_minFlarePause, xe->GetFloatAttribute("maxFlarePause"));
    _beforeFirstFlare = xe->GetFloatAttribute("beforeFirstFlare");
    // With a life of 2 and a first wait of 3 the timer starts at 5, so the flare begins after 3
    // and ends after 5.
    _flareTimer = _beforeFirstFlare + _flareLife;
    ASSERT_TEXT(_flareLife >= 0 && _minFlarePause >= 0 && _maxFlarePause >= 0,
                "_flareLife >= 0 && _minFlarePause >=0 && _maxFlarePause >=0");
}

FlarePosition::FlarePosition(float flareLife, bool flareOnce, float minFlarePause, float maxFlarePause,
                             float beforeFirstFlare)
    : _minFlarePause(minFlarePause), _maxFlarePause(std::max(minFlarePause, maxFlarePause)), _flareLife(flareLife),
      _flareTimer(beforeFirstFlare + flareLife), _isFlareOnce(flareOnce), _beforeFirstFlare(beforeFirstFlare)
{
    ASSERT_TEXT(flareLife >= 0 && minFlarePause >= 0 && maxFlarePause >= 0,
                "flareLife >= 0 && minFlarePause >=0 && maxFlarePause >=0");
    // With no waits at all the timer starts just inside the flare, so Update sees no crossing and
    // plays no start sample for this first flare.
    if (minFlarePause < NO_WAIT && maxFlarePause < NO_WAIT && beforeFirstFlare < NO_WAIT)
        _flareTimer = _flareLife - NO_WAIT;
}

void FlarePosition::Update(float dt)
{
    // A single flare that has ended stays ended, and its timer no longer moves.
    if (_isFlareOnce && _hasFlared && _flareTimer <= 0)
        return;
    ASSERT(_flareLife >= 0);
    float before = _flareTimer;
    _flareTimer -= dt;
    // True only in the step that crosses into the flare: with a life of 2, going from 2.1 to 1.9
    // plays the sample and going on to 1.7 does not.
    if (before >= _flareLife && _flareTimer < _flareLife)
        PlayStartSample();
    if (_flareTimer > 0) {
        _overshoot = 0;
        return;
    }
    // Zero or negative: how far this step ran past the end of the flare.
    _overshoot = _flareTimer;
    _hasFlared = true;
    if (_isFlareOnce)
        return;
    // With pauses from 1 to 3, a Rand() of 0 adds nothing to the minimum and one of 32767 adds
    // 1.999.
    float pause = float(Random::Rand()) * ((_maxFlarePause - _minFlarePause) - PAUSE_MARGIN) * RANDOM_SCALE;
    // The old timer, zero or below, is added in so that late steps do not stretch the rhythm: at
    // -0.1, with a pause of 1.5 and a life of 2, it restarts at 3.4.
    _flareTimer = pause + _minFlarePause + _flareTimer + _flareLife;
    // A step that ends one flare past the whole pause starts the next.
    if (_flareTimer < _flareLife)
        PlayStartSample();
}

void FlarePosition::PlayStartSample()
{
    if (!_sampleName.empty())
        Sound::GetSoundSystem().PlaySample(_sampleName, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

bool FlarePosition::IsFlaring() const { return 0 <= _flareTimer && _flareTimer <= _flareLife; }

// Rises from 0 to 1 during the flare: with a life of 2 and 0.5 left it is 0.75. It is also 1 while
// waiting, so IsFlaring has to tell the two apart.
float FlarePosition::GetFlarePhase() const
{
    if (0 <= _flareTimer && _flareTimer < _flareLife && _flareLife > 0)
        return 1 - _flareTimer / _flareLife;
    return 1;
}
