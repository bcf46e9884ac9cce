/*
 * Forwards the effect tests' questions about sound to a SoundsHeard recorder and to the sound
 * system itself.
 */
#include "ProcessSounds.h"

#include "game/gui/SoundsHeard.h"

ProcessSounds::ProcessSounds() : ProcessSounds(std::vector<std::string>{"level_complete"}) {}

ProcessSounds::ProcessSounds(const std::vector<std::string>& names) : _sounds(std::make_unique<SoundsHeard>(names)) {}

// Defined here, where SoundsHeard should be a complete type, because the unique_ptr needs that to
// delete it.
ProcessSounds::~ProcessSounds() = default;

std::vector<std::string> ProcessSounds::Heard() { return _sounds->Heard(); }

float ProcessSounds::LoweredMusicLeft() const { return Sound::GetSoundSystem().GetLowVolumeTimeLeft(); }
