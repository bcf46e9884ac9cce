#include "SilentSample.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "support/Failures.h"

void AddSilentSample(const std::string& name, const std::string& missingFile)
{
    // The unreadable file is reported to a log of its own.
    TemporaryLog log;
    Sound::GetSoundSystem().LoadSample(name, missingFile, 1, 100, 0, 1);
}
