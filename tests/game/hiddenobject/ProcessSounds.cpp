/*
 * Tells a test whether the level's completion sound was heard and how long the music stays
 * lowered.
 */
#include "ProcessSounds.h"

#include "game/gui/SoundsHeard.h"

ProcessSounds::ProcessSounds()
    : _sounds(std::make_unique<SoundsHeard>(std::vector<std::string>{"level_complete"}))
{
}

// Defined here, where SoundsHeard is complete and unique_ptr can delete it.
ProcessSounds::~ProcessSounds() = default;

std::vector<std::string> ProcessSounds::Heard() { return _sounds->Heard(); }

float ProcessSounds::LoweredMusicLeft() const { return Sound::GetSoundSystem().GetLowVolumeTimeLeft(); }
