// Each test starts with the sound system closed and empty, as the program
// does: no samples or tracks, default volumes, sound not switched off, and the
// audio layer closed and off the capture sink.
#include "game/app/sound/SoundSystemImpl.h"
#include "platform/bass/Bass.h"
#include "support/TestIsolation.h"
#include "support/TestSound.h"

namespace {

void CloseSound()
{
    // Straight to the layer: a test may have closed it already, or switched
    // the sound system off.
    bass::BASS_Free();
    bass::SetCaptureSink(false);
    Sound::GetSoundSystem() = Sound::SoundSystemImpl();
    testsound::OpenInThisTest() = false;
    ++testsound::Generation();
}

[[maybe_unused]] const bool registered = testisolation::Add(testisolation::Layer::APP, CloseSound);

} // namespace
