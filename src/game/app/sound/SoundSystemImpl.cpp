/*
 * Plays short samples and streamed tracks through BASS, looking both up by name in records that
 * the load calls fill. Init has to find a working device first. The play and fade calls mostly set
 * a track's state, times and start volume; Update, run once per time step, then moves the volumes
 * along and applies the ducking on top. Checked BASS calls go through Guarded, whose first failure
 * sets _soundOff, the flag that turns most later calls into no-ops. Name and range checks mostly
 * stand outside it, so they are not absorbed that way.
 */
#include "game/app/sound/SoundSystemImpl.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/geometry/Math.h"
#include "platform/bass/Bass.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

using namespace bass;

namespace Sound {

namespace {

const char* const NO_SOUND = "null";
// Also answered by GetTrackLength, where it becomes -1.0.
constexpr int NO_RESULT = -1;
constexpr int PERCENT = 100;

// The refusal of a volume outside what the audio layer takes, naming it.
std::string VolumeRefusal(const std::string& what, int volume)
{
    // A sound volume of 120 reads "sound volume 120 is not within 0..100".
    return what + " " + std::to_string(volume) + " is not within 0..100";
}

// The refusal of a time (or level) a script asks for, naming the value as written.
std::string ValueRefusal(const std::string& what, float value, const std::string& allowed)
{
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream text;
    text << what << " " << value << " is not " << allowed;
    return text.str();
}

// A sound file that cannot be loaded is logged with its name through the
// failure reporter and left out; the program and the rest of its sound go on.
// One that cannot be opened also names the system's reason; called straight
// after the audio layer's failure, while errno still tells it.
void ReportUnloadable(const std::string& path)
{
    // Read before anything else runs, since later calls may overwrite both the BASS error code and
    // errno.
    std::string reason = BASS_ErrorGetCode() == BASS_ERROR_FILEOPEN ? std::string(": ") + std::strerror(errno) : "";
    // The exception ends here and _soundOff stays as it was, which is why this does not go through
    // Guarded: one bad file must not silence the rest.
    try {
        AssertionThrowScope scope;
        REPORT_ERROR("Cannot load " + path + reason);
    } catch (const AssertionFailedException&) {
    }
}

// The lines the spectrum logs for the audio layer's failures; null for none.
const char* FftFailureLine(int code)
{
    switch (code) {
    case BASS_ERROR_MEM: return "There is insufficent memory.";
    case BASS_ERROR_BUFLOST: return "Should not happen, but... PLEASE REPORT IT IF YOU DO GET THIS ERROR!";
    case BASS_ERROR_HANDLE: return "handle is not a valid channel";
    case BASS_ERROR_NOTAVAIL: return "The BASS_DATA_AVAILABLE flag was used with a decoding channel.";
    default: return nullptr;
    }
}

} // namespace

// The scope makes a failed ASSERT throw instead of ending the program, so the rest of the action
// is skipped and control arrives in the handler. Other exception types pass through. What the
// action changed before the failure stays changed, so actions put their bookkeeping after the call
// it depends on.
template <class Action>
bool SoundSystemImpl::Guarded(Action action)
{
    try {
        AssertionThrowScope scope;
        action();
        return true;
    } catch (const AssertionFailedException&) {
        _soundOff = true;
        return false;
    }
}

void SoundSystemImpl::Init(win32::WindowHandle window)
{
    // Once the sound is off, a second Init does not bring it back.
    if (_soundOff)
        return;
    std::string errors;
    // Device 0 is BASS's "no sound" device, so the real ones are tried from 1 up until one has no
    // description. The first that initializes is kept, and the errors of those before it are
    // dropped.
    for (DWORD device = 1;; ++device) {
        const char* name = BASS_GetDeviceDescription(device);
        if (!name)
            break;
        if (BASS_Init(static_cast<int>(device), MIXING_RATE, 0, window, nullptr))
            return;
        // Fetched at once, because the next BASS call replaces the code. A code without a known
        // name appears as "BASS_ERROR_" and its number.
        int code = BASS_ErrorGetCode();
        const char* errorName = ErrorCodeName(code);
        errors += std::string(name) + ": " + (errorName ? errorName : "BASS_ERROR_" + std::to_string(code)) + "\n";
    }
    // Reached only when no device could be opened. The report throws inside Guarded, and that is
    // what switches the sound off.
    Guarded([&] {
        REPORT_ERROR(errors.empty() ? std::string("Sound devices not found")
                                    : "Sound device initialization error:\n" + errors);
    });
}

void SoundSystemImpl::Update(float dt)
{
    if (_soundOff)
        return;
    Guarded([&] {
        // A step of zero or less counts as a failure and turns the sound off.
        ASSERT(dt > 0);
        for (Track& track : _tracks) {
            // A waiting track is not playing yet but must still be updated, or its delay would
            // never run out.
            if (!track.isPlaying && track.state != Track::WAITING)
                continue;
            UpdateTrack(track, dt);
            // Ducking comes after UpdateTrack because it scales the volume just computed there and
            // overwrites what was sent to the channel. On the first step after SetLowVolumeTime
            // the counter still equals the full time, so the lowering begins one step later.
            if (track.isPlaying && 0 < _lowVolumeTimeCounter && _lowVolumeTimeCounter < _lowVolumeTime)
                DuckTrack(track);
        }
        // Counted down after the loop, so that all tracks in one step see the same value. It runs
        // on below 0, which means no ducking.
        _lowVolumeTimeCounter -= dt;
    });
}

void SoundSystemImpl::UpdateTrack(Track& track, float dt)
{
    bool wasPlaying = track.isPlaying;
    // One clock serves both the delay and the fades, so whoever starts either must reset it to 0.
    // The division relies on the callers having refused fade times of 0 or less.
    track.elapsed += dt;
    float t = track.elapsed / track.fadeTime;
    switch (track.state) {
    case Track::FADING_IN:
        if (track.elapsed < track.fadeTime) {
            // Interpolates from the volume held when the fade began, not from the last step's.
            // From 0 towards a music volume of 80 over 2 seconds, 1 second gives 40. _musicVolume
            // is read anew each step, so a change during the fade moves its goal.
            track.volume = static_cast<int>(
                math::lerp(static_cast<unsigned>(track.fadeStartVolume), static_cast<unsigned>(_musicVolume), t));
            ASSERT(0 <= track.volume && track.volume <= 100);
            // In this call -1 leaves the frequency and -101 the pan as they are; only the volume
            // changes.
            ASSERT(BASS_ChannelSetAttributes(track.handle, -1, track.volume, -101));
        } else {
            track.state = Track::STEADY;
            track.volume = _musicVolume;
            ASSERT(BASS_ChannelSetAttributes(track.handle, -1, _musicVolume, -101));
        }
        break;
    case Track::FADING_OUT:
        if (track.elapsed < track.fadeTime) {
            track.volume = static_cast<int>(math::lerp(static_cast<unsigned>(track.fadeStartVolume), 0u, t));
            ASSERT(BASS_ChannelSetAttributes(track.handle, -1, track.volume, -101));
        } else {
            // The volume is left at 0 so that a later fade-in climbs from silence.
            track.state = Track::STOPPED;
            track.Stop();
            track.volume = 0;
        }
        break;
    case Track::WAITING:
        // The delay is over: the same clock restarts for the fade-in, with the fadeTime that
        // DelayPlayTrack stored. With a delay of 3 and a fade of 2 seconds, full volume comes
        // about 5 seconds after the request.
        if (track.elapsed > track.delayTime) {
            track.fadeStartVolume = track.volume;
            track.elapsed = 0;
            track.state = Track::FADING_IN;
            if (!wasPlaying)
                track.Play();
        }
        break;
    // Nothing moves the volume in these states, but Update still ducks the track if it is playing.
    case Track::STEADY:
    case Track::STOPPED: break;
    default: ASSERT(false);
    }
}

// The channel goes down to the low level over the first TIME_OUT seconds of the
// ducking, stays there, and comes back up over its last TIME_IN seconds; the
// track's own volume stays as it is.
void SoundSystemImpl::DuckTrack(Track& track)
{
    // With a time of 4, level 0.5 and track volume 80, a counter of 3.75 is halfway down: factor
    // 0.75, volume 60. From 3.5 to 1.5 it holds 40, and at 0.75 it is halfway up, at 60 again. The
    // two slopes cannot overlap because SetLowVolumeTime allows no time below their sum.
    if (_lowVolumeTime - TIME_OUT < _lowVolumeTimeCounter)
        ASSERT(BASS_ChannelSetAttributes(
            track.handle, -1,
            Math::round(track.volume *
                        math::lerp(1.f, _lowLevelVolume, (_lowVolumeTime - _lowVolumeTimeCounter) / TIME_OUT)),
            -101));
    else if (_lowVolumeTimeCounter < TIME_IN)
        ASSERT(BASS_ChannelSetAttributes(
            track.handle, -1,
            Math::round(track.volume * math::lerp(1.f, _lowLevelVolume, _lowVolumeTimeCounter / TIME_IN)), -101));
    else
        ASSERT(BASS_ChannelSetAttributes(track.handle, -1, Math::round(track.volume * _lowLevelVolume), -101));
}

// BASS_Free also releases the loaded samples and streams, while the records here keep their old
// handles, so this belongs after the last use.
void SoundSystemImpl::Free()
{
    if (_soundOff)
        return;
    Guarded([] { ASSERT(BASS_Free()); });
}

// Halts the output of the whole device. Track states are untouched, so fades, delays and ducking
// keep counting if Update is still called.
void SoundSystemImpl::Pause()
{
    if (_soundOff)
        return;
    Guarded([] { ASSERT(BASS_Pause()); });
}

void SoundSystemImpl::Resume()
{
    if (_soundOff)
        return;
    Guarded([] { ASSERT(BASS_Start()); });
}

void SoundSystemImpl::LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan,
                                 float panFactor)
{
    if (_soundOff)
        return;
    Sample sample;
    sample.name = id;
    sample.volume = volume;
    sample.pan = pan;
    sample.panFactor = panFactor;
    // The mix value is the number of copies of the sample that may sound at once.
    sample.handle = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, static_cast<DWORD>(mix), 0);
    if (!sample.handle) {
        // The record is still added below, with handle 0, so that later calls by this name find it
        // instead of failing as undeclared.
        ReportUnloadable(path);
    } else {
        HSAMPLE sampleHandle = sample.handle;
        BASS_SAMPLE sampleInfo{};
        if (!Guarded([&] { ASSERT(BASS_SampleGetInfo(sampleHandle, &sampleInfo)); }))
            return;
        sample.frequency = static_cast<int>(sampleInfo.freq);
    }
    _samples.push_back(sample);
}

void SoundSystemImpl::AddSampleAlias(const std::string& id, const std::string& aliasOf)
{
    if (_soundOff)
        return;
    const std::string& sampleName = id;
    // Names must be unique because lookups stop at the first match.
    ASSERT_TEXT(std::find(_samples.begin(), _samples.end(), sampleName) == _samples.end(),
                "sample \"" + sampleName + "\" is declared twice");
    auto original = std::find(_samples.begin(), _samples.end(), aliasOf);
    if (original == _samples.end()) {
        ASSERT_TEXT(false, "sample \"" + id + "\" is an alias of \"" + aliasOf + "\", which is not declared");
        return;
    }
    // Copied before push_back, which may move the vector's contents and leave the iterator
    // dangling. The alias shares the original's handle, so stopping either one stops the channels
    // of both.
    Sample alias = *original;
    alias.name = id;
    _samples.push_back(alias);
}

void SoundSystemImpl::LoadTrack(const std::string& id, const std::string& tag, const std::string& path)
{
    if (_soundOff)
        return;
    const std::string& trackName = id;
    ASSERT_TEXT(std::find(_tracks.begin(), _tracks.end(), trackName) == _tracks.end(),
                "track \"" + trackName + "\" is declared twice");
    Track track;
    track.name = id;
    track.tag = tag;
    track.handle = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
    if (!track.handle)
        ReportUnloadable(path);
    // Added even when the file failed to load; the calls that need a stream check the handle and
    // return.
    _tracks.push_back(track);
}

// With a sound volume of 75, a sample at 80 percent plays at 60, and one at -1 plays at 75.
int SoundSystemImpl::SampleVolume(const Sample& sample) const
{
    // In integers, so that 50 x 80 gives 40 and not 39.
    return sample.volume == -1 ? _soundVolume : _soundVolume * sample.volume / PERCENT;
}

void SoundSystemImpl::PlaySample(const std::string& name, int pan, bool loop)
{
    if (_soundOff || name == NO_SOUND)
        return;
    const Sample& sample = GetSample(name);
    // The caller's pan wins over the sample's own, and either is scaled by panFactor and cut
    // towards zero: 75 at 0.5 becomes 37. The marker -101 is passed on unscaled.
    int actualPan = -101;
    if (pan != -101)
        actualPan = static_cast<int>(pan * sample.panFactor);
    else if (sample.pan != -101)
        actualPan = static_cast<int>(sample.pan * sample.panFactor);
    // A sample that cannot play now (all its channels busy, say) is skipped.
    HCHANNEL channel = BASS_SamplePlayEx(sample.handle, 0, -1, SampleVolume(sample), actualPan, loop ? TRUE : FALSE);
    // A new play replaces the entry of the previous one, so volume changes reach just the latest
    // channel of a name. Entries of finished sounds stay until a stop or SetSoundVolume removes
    // them.
    if (channel)
        _playingSamples[name] = channel;
}

void SoundSystemImpl::StopSample(const std::string& name)
{
    if (_soundOff || name == NO_SOUND)
        return;
    const Sample& sample = GetSample(name);
    if (!sample.handle)
        return;
    // BASS_SampleStop ends all channels of the sample, not just the recorded one. The entry is
    // erased only after the stop succeeded.
    Guarded([&] {
        ASSERT(BASS_SampleStop(sample.handle));
        _playingSamples.erase(name);
    });
}

void SoundSystemImpl::StopAllSamples()
{
    while (!_playingSamples.empty()) {
        // A copy, since erasing the entry destroys the key.
        std::string name = _playingSamples.begin()->first;
        const Sample& sample = GetSample(name);
        bool stopped = Guarded([&] {
            ASSERT(BASS_SampleStop(sample.handle));
            _playingSamples.erase(name);
        });
        // The failed entry is still in the map, so going on would repeat it forever.
        if (!stopped)
            return;
    }
}

void SoundSystemImpl::PlayTrack(const std::string& name, bool loop)
{
    if (_soundOff)
        return;
    Track& track = GetTrack(name);
    if (!track.handle)
        return;
    Guarded([&] {
        // Already sounding: the request is ignored, and its loop flag with it.
        if (track.isPlaying)
            return;
        track.loop = loop;
        track.Play();
        // A track played once takes part in no fade or ducking and may be
        // started again while it still sounds.
        if (!loop)
            track.isPlaying = false;
    });
}

void SoundSystemImpl::FadeInTrack(const std::string& name, float time, bool loop)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(time > 0, ValueRefusal("fade-in time of track \"" + name + "\"", time, "above 0"));
    Track& track = GetTrack(name);
    if (!track.handle)
        return;
    // Starts from the present volume, so a track caught fading out at 30 turns and rises from 30
    // without a jump or a restart.
    track.fadeStartVolume = track.volume;
    track.fadeTime = time;
    track.elapsed = 0;
    track.state = Track::FADING_IN;
    track.loop = loop;
    Guarded([&] {
        if (!track.isPlaying)
            track.Play();
    });
}

void SoundSystemImpl::SetUpFadeOut(Track& track, float time)
{
    track.fadeStartVolume = track.volume;
    track.fadeTime = time;
    track.elapsed = 0;
    track.state = Track::FADING_OUT;
}

void SoundSystemImpl::FadeOutTrack(const std::string& name, float time)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(time > 0, ValueRefusal("fade-out time of track \"" + name + "\"", time, "above 0"));
    Track& track = GetTrack(name);
    // A track still waiting has nothing to fade, so its start is simply cancelled. One played once
    // is not marked as playing and sounds on to its end.
    if (track.state == Track::WAITING) {
        track.state = Track::STOPPED;
        track.isPlaying = false;
    } else if (track.isPlaying) {
        SetUpFadeOut(track, time);
    }
}

void SoundSystemImpl::FadeOutAllTracks(float time)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(time > 0, ValueRefusal("fade-out time", time, "above 0"));
    for (Track& track : _tracks) {
        if (track.isPlaying)
            SetUpFadeOut(track, time);
        if (track.state == Track::WAITING) {
            track.state = Track::STOPPED;
            track.isPlaying = false;
        }
    }
}

void SoundSystemImpl::DelayPlayTrack(const std::string& name, float delayTime, float fadeTime, bool loop)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(delayTime > 0, ValueRefusal("delay of track \"" + name + "\"", delayTime, "above 0"));
    ASSERT_TEXT(fadeTime > 0, ValueRefusal("fade-in time of track \"" + name + "\"", fadeTime, "above 0"));
    Track& track = GetTrack(name);
    if (!track.handle)
        return;
    // A playing track is cut off at once, then waits. fadeStartVolume is not set here; UpdateTrack
    // takes it when the delay ends.
    Guarded([&] {
        if (track.isPlaying)
            track.Stop();
        track.loop = loop;
        track.elapsed = 0;
        track.fadeTime = fadeTime;
        track.delayTime = delayTime;
        track.state = Track::WAITING;
    });
}

void SoundSystemImpl::SetTrackVolume(const std::string& name, int volume)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(0 <= volume && volume <= 100, VolumeRefusal("volume of track \"" + name + "\"", volume));
    Track& track = GetTrack(name);
    if (!track.handle)
        return;
    // A fade in progress replaces this volume at the next Update, as it works from
    // fadeStartVolume.
    Guarded([&] {
        track.volume = volume;
        ASSERT(BASS_ChannelSetAttributes(track.handle, -1, volume, -101));
    });
}

int SoundSystemImpl::StopTrack(const std::string& name)
{
    constexpr int FAILED = -2;
    if (_soundOff)
        return NO_RESULT;
    // Uses its own scope instead of Guarded: an unknown name or a failed stop answers -2 and
    // leaves the sound on. Unlike a finished fade-out, it does not reset the volume to 0.
    try {
        AssertionThrowScope scope;
        Track& track = GetTrack(name);
        if (track.handle)
            track.Stop();
        track.isPlaying = false;
        track.state = Track::STOPPED;
        return 0;
    } catch (const AssertionFailedException&) {
        return FAILED;
    }
}

float SoundSystemImpl::GetTrackLength(const std::string& name)
{
    if (_soundOff || name == NO_SOUND)
        return NO_RESULT;
    const Track& track = GetTrack(name);
    // A track whose file did not load answers -1 too, as does the name "null".
    if (!track.handle)
        return NO_RESULT;
    return BASS_ChannelBytes2Seconds(track.handle, BASS_StreamGetLength(track.handle));
}

int SoundSystemImpl::GetTrackFft(const std::string& name, float* buffer)
{
    if (_soundOff || name == NO_SOUND)
        return NO_RESULT;
    const Track& track = GetTrack(name);
    if (!track.handle)
        return NO_RESULT;
    int result = NO_RESULT;
    Guarded([&] {
        // The buffer must hold 256 floats. Failure comes back as all bits set in an unsigned
        // DWORD, so a test for a negative value would miss it.
        DWORD taken = BASS_ChannelGetData(track.handle, buffer, BASS_DATA_FFT512);
        if (taken != ~DWORD{0}) {
            result = static_cast<int>(taken) / 2;
            return;
        }
        // The channel not playing, among others, is no failure: the face just keeps its mouth shut.
        if (const char* line = FftFailureLine(BASS_ErrorGetCode()))
            LogLine(line);
    });
    return result;
}

void SoundSystemImpl::SetSoundVolume(int volume)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(0 <= volume && volume <= 100, VolumeRefusal("sound volume", volume));
    // Set before the loop, because SampleVolume reads it for each channel.
    _soundVolume = volume;
    Guarded([&] {
        for (auto it = _playingSamples.begin(); it != _playingSamples.end();) {
            const Sample& sample = GetSample(it->first);
            if (BASS_ChannelSetAttributes(it->second, -1, SampleVolume(sample), -101)) {
                ++it;
            } else if (BASS_ErrorGetCode() == BASS_ERROR_HANDLE) {
                // The channel has finished playing since: nothing left to set.
                it = _playingSamples.erase(it);
            } else {
                ASSERT_TEXT(false, "BASS_ChannelSetAttributes(it->second, -1, volume, -101)");
            }
        }
    });
}

void SoundSystemImpl::SetMusicVolume(int volume)
{
    if (_soundOff)
        return;
    ASSERT_TEXT(0 <= volume && volume <= 100, VolumeRefusal("music volume", volume));
    _musicVolume = volume;
    Guarded([&] {
        for (Track& track : _tracks) {
            if (!track.isPlaying)
                continue;
            // Idle tracks keep their old volume. During a fade the new value lasts until the next
            // Update, which computes the volume from fadeStartVolume again.
            track.volume = volume;
            ASSERT(BASS_ChannelSetAttributes(track.handle, -1, volume, -101));
        }
    });
}

void SoundSystemImpl::SetLowVolumeTime(float time, float level)
{
    ASSERT_TEXT(0 <= level && level <= 1, ValueRefusal("lowered volume level", level, "within 0..1"));
    // A time of 1 becomes 2: 0.5 seconds down, 1.5 up and no hold. A time of 5 holds the low level
    // for 3 seconds.
    if (time < SHORTEST_DUCKING)
        time = SHORTEST_DUCKING;
    _lowVolumeTime = time;
    _lowVolumeTimeCounter = time;
    _lowLevelVolume = level;
}

// Shortening the counter lands partway up the rising slope. At level 0.25 and track volume 80, a
// held 20 becomes about 60 at the next Update, then climbs to 80 in half a second.
void SoundSystemImpl::EndLowVolume()
{
    // The fade back up is what is left of the lowering: at most TIME_OUT of it.
    if (_lowVolumeTimeCounter > TIME_OUT)
        _lowVolumeTimeCounter = TIME_OUT;
}

// The reference points into _samples, so it must not be kept across a load or alias call, which
// may move the records.
Sample& SoundSystemImpl::GetSample(const std::string& name)
{
    auto i = std::find(_samples.begin(), _samples.end(), name);
    ASSERT_TEXT(i != _samples.end(), "sample \"" + name + "\" is not declared");
    // Reached without a record only while an exception unwinds: a silent stand-in.
    static Sample none;
    return i != _samples.end() ? *i : none = Sample{};
}

Track& SoundSystemImpl::GetTrack(const std::string& name)
{
    auto i = std::find(_tracks.begin(), _tracks.end(), name);
    ASSERT_TEXT(i != _tracks.end(), "track \"" + name + "\" is not declared");
    static Track none;
    return i != _tracks.end() ? *i : none = Track{};
}

// Built on the first call and kept until the program exits, as the Lua global "Sound" holds its
// address.
SoundSystemImpl& GetSoundSystem()
{
    static SoundSystemImpl soundSystem;
    return soundSystem;
}

} // namespace Sound
