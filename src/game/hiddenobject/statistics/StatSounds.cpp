/*
 * Hands sample names to the sound system with one fixed pan and flag.
 */
#include "game/hiddenobject/statistics/StatSounds.h"

#include "game/app/sound/SoundSystemImpl.h"

namespace Stat {

void PlaySample(const std::string& name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace Stat
