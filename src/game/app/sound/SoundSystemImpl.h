#pragma once
#include "game/app/sound/Sample.h"
#include "game/app/sound/Track.h"
#include "platform/win32/messagebox/MessageBox.h"

#include <map>
#include <string>
#include <vector>

namespace Sound {

// The program's sounds: short samples and streamed music tracks, both by name,
// a sound volume for samples and a music volume for tracks (0..100), track
// fades, delayed starts, lowering the music for a while (ducking) and pausing
// all output.
//
// Sound never stops the program: every checked audio call runs in a guarded
// section, and its first failure logs the reason and switches the sound off for
// the rest of the run, after which every operation does nothing. Wrong
// arguments from the caller (unknown names, volumes out of range) are fatal.
// A sound file that cannot be loaded is reported with its name and plays as
// silence.
class SoundSystemImpl {
public:
    void Init(win32::WindowHandle window);
    void Update(float dt);
    void Free();
    void Pause();
    void Resume();

    // Samples and tracks by name and file; the resource lists call these.
    void LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan, float panFactor);
    void AddSampleAlias(const std::string& id, const std::string& aliasOf);
    void LoadTrack(const std::string& id, const std::string& tag, const std::string& path);

    // Passed as the pan, plays the sample at the pan it was loaded with.
    static constexpr int SAMPLE_OWN_PAN = -101;

    // The name "null" plays, stops and measures nothing.
    void PlaySample(const std::string& name, int pan, bool loop);
    void StopSample(const std::string& name);
    void StopAllSamples();

    void PlayTrack(const std::string& name, bool loop);
    void FadeInTrack(const std::string& name, float time, bool loop);
    void FadeOutTrack(const std::string& name, float time);
    void FadeOutAllTracks(float time);
    void DelayPlayTrack(const std::string& name, float delayTime, float fadeTime, bool loop);
    void SetTrackVolume(const std::string& name, int volume);
    // Stops a voice line at once: 0, or -1 while the sound is off, or -2 when
    // the name is no track or the stop failed.
    int StopTrack(const std::string& name);
    // Seconds; -1 while the sound is off.
    float GetTrackLength(const std::string& name);
    // Fills buffer with the 256 bins of the track's 512-point spectrum; answers
    // half the bytes the audio layer took, or -1.
    int GetTrackFft(const std::string& name, float* buffer);

    void SetSoundVolume(int volume);
    void SetMusicVolume(int volume);
    // The volumes (0..100) that samples and tracks are played at.
    int GetSoundVolume() const { return _soundVolume; }
    int GetMusicVolume() const { return _musicVolume; }
    // Lowers the music to level (0..1) of its volume for time seconds, 2 at least.
    void SetLowVolumeTime(float time, float level);
    // Brings the music back up: a lowering still running ends within TIME_OUT seconds.
    void EndLowVolume();
    // Seconds of lowering left; 0 or below when none runs.
    float GetLowVolumeTimeLeft() const { return _lowVolumeTimeCounter; }

    bool IsSoundOff() const { return _soundOff; }

private:
    static constexpr float TIME_OUT = 0.5f;         // seconds of the ducking fade-down
    static constexpr float TIME_IN = 1.5f;          // seconds of the ducking fade-up
    static constexpr float SHORTEST_DUCKING = 2.0f; // TIME_OUT + TIME_IN

    Sample& GetSample(const std::string& name);
    Track& GetTrack(const std::string& name);
    // Runs the action in a guarded section; a failure in it switches the sound
    // off. False when it failed.
    template <class Action>
    bool Guarded(Action action);
    void SetUpFadeOut(Track& track, float time);
    void UpdateTrack(Track& track, float dt);
    void DuckTrack(Track& track);
    int SampleVolume(const Sample& sample) const;

    std::vector<Sample> _samples;
    std::vector<Track> _tracks;
    float _lowVolumeTime = 0;
    float _lowVolumeTimeCounter = 0;
    float _lowLevelVolume = 0;
    std::map<std::string, bass::HCHANNEL> _playingSamples; // the channel of the latest play of each sample
    int _soundVolume = 75;
    int _musicVolume = 75;
    bool _soundOff = false;
};

// The one sound system of the program.
SoundSystemImpl& GetSoundSystem();

} // namespace Sound
