/*
 * Sets off an effect at random points of a rectangle, over and over, with a sound for each and a
 * random pause between them. Update counts a timer down, and once it is below 0 places one effect,
 * picks the next pause and plays the sample.
 */
#include "game/widgets/effects/FireWorkControl.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Random.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Keeps a random place or pause just short of its upper bound.
constexpr float SHORT_OF_END = 0.001f;

} // namespace

// The height comes from the attribute spelled "heigth", so the data has to spell it that way.
FireWorkControl::FireWorkControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ParentFrameEffectControl(parent, xe), _effectName(xe->GetStringAttribute("effect")),
      _width(xe->GetIntAttribute("width")), _height(xe->GetIntAttribute("heigth")),
      _minPause(xe->GetFloatAttribute("minPause")), _maxPause(xe->GetFloatAttribute("maxPause"))
{
    ObjectWeakPointer<XmlElement> sound = xe->GetFirstChildElement("sound");
    ASSERT(sound != NULL);
    if (sound != NULL)
        _soundId = sound->GetStringAttribute("soundId");
}

void FireWorkControl::Update(float dt)
{
    _timer -= dt;
    // One burst at most per call, however long the step.
    if (_timer >= 0)
        return;
    // For a width of 100 even a share of 1 gives 99.999, cut to 99, so the point stays inside.
    int dx = static_cast<int>(Random::Share() * (static_cast<float>(_width) - SHORT_OF_END));
    int dy = static_cast<int>(Random::Share() * (static_cast<float>(_height) - SHORT_OF_END));
    AddEffectAt(_effectName, static_cast<float>(_position.x + dx), static_cast<float>(_position.y + dy));
    // The overshoot below 0 is dropped, not carried into the pause.
    _timer =
        _minPause + static_cast<float>(Random::Rand()) * (_maxPause - _minPause - SHORT_OF_END) / Random::RANDOM_MAX;
    Sound::GetSoundSystem().PlaySample(_soundId, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}
