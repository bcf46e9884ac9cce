/*
 * Reads a button's sample names from its XML and plays a sample by name through the sound system.
 */
#include "game/gui/ButtonSounds.h"

#include "game/app/SoundSystemImpl.h"
#include "game/storage/XmlElement.h"

void ButtonSounds::Read(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> sounds = xe->GetFirstChildElement("sounds");
    // Without the child, the names keep the values they had, "null" in a new object.
    if (sounds == NULL)
        return;
    over = sounds->GetStringAttributeOrDef("onOver", NO_SOUND);
    down = sounds->GetStringAttributeOrDef("onDown", NO_SOUND);
    pressed = sounds->GetStringAttributeOrDef("onPressed", NO_SOUND);
}

void ButtonSounds::Play(const std::string& sampleId)
{
    Sound::GetSoundSystem().PlaySample(sampleId, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}
