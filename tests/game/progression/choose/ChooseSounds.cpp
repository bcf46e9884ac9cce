/*
 * Lets tests listen to the sound system: one shared SoundsHeard reports the samples, and the music
 * is a generated tone whose volume is measured from the captured output. Load must run before
 * Heard, and StartMusic before MusicStep has music to measure.
 */
#include "ChooseSounds.h"

#include "game/app/SoundCapture.h"
#include "game/gui/SoundsHeard.h"

#include <memory>

namespace choosesounds {

namespace {

constexpr int MUSIC_VOLUME = 60;
constexpr double MUSIC_PITCH = 441;
constexpr double MUSIC_SECONDS = 2.0;

// Holds null until Load fills it, and Heard dereferences it unchecked.
std::unique_ptr<SoundsHeard>& Sounds()
{
    static std::unique_ptr<SoundsHeard> sounds;
    return sounds;
}

} // namespace

void Load()
{
    // The new listener is built before the assignment destroys the previous one.
    Sounds() = std::make_unique<SoundsHeard>(std::vector<std::string>{
        "mouse_over_book", "click_book", "book_fly_out", "blocked_book", "book_fly_in", "break_book_lock"});
}

std::vector<std::string> Heard() { return Sounds()->Heard(); }

void StartMusic()
{
    // Static, so the folder object outlives this call, as the loaded track does.
    static TempDir folder;
    static int loadedIn = -1;
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (testsound::FirstInThisTest(loadedIn))
        sound.LoadTrack(
            "music", "Music",
            oggtones::WriteTone(folder, "music.ogg", MUSIC_PITCH, MUSIC_SECONDS, soundcapture::TONE_AMPLITUDE));
    sound.EndLowVolume();
    sound.SetTrackVolume("music", MUSIC_VOLUME);
    sound.PlayTrack("music", true);
}

void StopMusic() { Sound::GetSoundSystem().StopTrack("music"); }

double MusicStep(float dt)
{
    // Update runs first so that the pulled sound follows this step's volume change; a dt of 0.5
    // then pulls 22050, with fractions cut off.
    Sound::GetSoundSystem().Update(dt);
    return soundcapture::Heard(soundcapture::Pull(std::size_t(dt * 44100)));
}

int MusicVolume() { return MUSIC_VOLUME; }

void EndLowVolume() { Sound::GetSoundSystem().EndLowVolume(); }

float LowVolumeTimeLeft() { return Sound::GetSoundSystem().GetLowVolumeTimeLeft(); }

} // namespace choosesounds
