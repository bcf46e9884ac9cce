/*
 * Opens the test audio output and loads three generated tones as named samples, writing each to
 * the shared folder as an Ogg file first.
 */
#include "game/app/sound/SoundSystemImpl.h"
#include "platform/bass/Bass.h"
#include "support/OggTones.h"
#include "support/TestSound.h"
#include "ComfortFixture.h"

void comforts::LoadSounds()
{
    static int loadedIn = -1;
    // loadedIn lasts between calls, so a repeated call within one test neither reopens the output
    // nor loads again.
    if (!testsound::FirstInThisTest(loadedIn))
        return;
    testsound::Open();
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    sound.SetSoundVolume(100);
    // Several channels a sample, so that a sound started twice is heard twice.
    constexpr int CHANNELS = 8;
    constexpr double FREQUENCY = 441;
    constexpr float HEARD = 0.5f;
    // An amplitude of 0 keeps compressor_work loaded under its name yet silent.
    const struct {
        const char* name;
        double seconds;
        float amplitude;
    } samples[] = {{"filter_work", 1.0, HEARD}, {"buy", BUY_TONE, HEARD}, {"compressor_work", 0.1, 0.0f}};
    for (const auto& sample : samples)
        sound.LoadSample(sample.name,
                         oggtones::WriteTone(Folder(), std::string(sample.name) + ".ogg", FREQUENCY, sample.seconds,
                                             sample.amplitude),
                         CHANNELS, -1, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
}
