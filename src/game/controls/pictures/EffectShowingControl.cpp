/*
 * Draws one named effect at the control's screen position, with an optional sound, under the
 * control of messages. The constructor adds the effect paused; "start" resumes that one, while
 * "restart" finishes whatever is there and adds a fresh one.
 */
#include "game/controls/pictures/EffectShowingControl.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const NO_SOUND = "none";

} // namespace

EffectShowingControl::EffectShowingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> effect = xe->GetFirstChildElement("effect");
    ASSERT(effect != NULL);
    if (effect != NULL)
        _effectName = effect->GetStringAttribute("name");
    _effects.Add(_effectName);
    _effects.PauseAll();
    _soundId = xe->GetStringAttributeOrDef("soundId", NO_SOUND);
}

void EffectShowingControl::Draw()
{
    // The matrix is saved and restored so that the shift to this control does not carry over to
    // whatever is drawn next.
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point at = GetScreenPos();
    device.Translate(static_cast<float>(at.x), static_cast<float>(at.y), 0);
    _effects.Draw();
    device.PopMatrix();
}

void EffectShowingControl::ReceiveMessage(const std::string& message)
{
    if (message == "start") {
        ASSERT(!_isStarted);
        _isStarted = true;
        _effects.ResumeAll();
        PlaySound();
    } else if (message == "restart") {
        // Allowed before or after "start". It also sets _isStarted, so a "start" that follows
        // fails the assertion above.
        _effects.FinishAll();
        _effects.Add(_effectName);
        _isStarted = true;
        PlaySound();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void EffectShowingControl::PlaySound()
{
    if (_soundId != NO_SOUND)
        Sound::GetSoundSystem().PlaySample(_soundId, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}
