/*
 * Implements a BASS-style sound interface on top of an SDL output device and a software mixer.
 * Files are opened by a decoder and handed to the mixer, which SDL's audio thread then drains
 * through a callback; in capture mode no device is opened and PullMix takes the mix instead. The
 * calls share one Output under one lock, and most leave a result code for BASS_ErrorGetCode.
 * BASS_Init must come before loading, pausing or freeing, and the capture mode has to be chosen
 * before it.
 */
#include "platform/bass/Bass.h"

#include "platform/bass/Mixer.h"
#include "platform/bass/OggDecoder.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace bass {

namespace {

const char* const CAPTURE_SINK_NAME = "Capture sink";
// Frames per output callback: about 23 ms, short enough for clicks to follow the mouse.
constexpr Uint16 DEVICE_BUFFER_FRAMES = 1024;

// Kept per thread, so the code must be asked for on the thread whose call failed. Successful calls
// that report a result reset it to BASS_OK.
thread_local int lastError = BASS_OK;

// Everything the output thread shares with the caller, under one lock.
struct Output {
    // Must not be held while SDL opens, pauses or closes the device, since the audio callback
    // takes it too.
    std::mutex lock;
    Mixer mixer;
    bool initialised = false;
    // Mirrors the pause for callers: BASS_ChannelIsActive and PullMix read it, while a real device
    // is paused through SDL.
    bool paused = false;
    // Replaces the SDL device with PullMix; fixed for as long as the output is initialised.
    bool capture = false;
    // 0 means that no device is open, as in capture mode; SDL returns 0 only when opening fails.
    SDL_AudioDeviceID device = 0;
};

Output& GetOutput()
{
    // Built on first use, and the language guarantees that this happens once even if several
    // threads get here together.
    static Output output;
    return output;
}

// The system's audio is started for the device list and kept until the layer
// is freed; a system without audio simply lists no device.
bool systemAudioStarted = false;
// Holds one name at a time, so a pointer returned by BASS_GetDeviceDescription lasts until the
// next name is looked up, which BASS_Init also does.
std::string deviceName;

bool StartSystemAudio()
{
    // A failed start is not remembered, so the next call tries again; a successful one is not
    // repeated, which lets a single quit balance it.
    if (!systemAudioStarted)
        systemAudioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return systemAudioStarted;
}

void StopSystemAudio()
{
    if (systemAudioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    systemAudioStarted = false;
}

int DeviceCount()
{
    if (GetOutput().capture)
        return 1;
    if (!StartSystemAudio())
        return 0;
    int count = SDL_GetNumAudioDevices(0);
    // SDL answers -1 when it cannot give a definite list, which counts here as no devices.
    return count < 0 ? 0 : count;
}

BOOL Succeed()
{
    lastError = BASS_OK;
    return TRUE;
}

BOOL Fail(int code)
{
    lastError = code;
    return FALSE;
}

// Answers value, or failed when code is an error; keeps the code for
// BASS_ErrorGetCode. Callers compute the code first, so that value is read
// after the call that fills it.
template <class Value>
Value Result(int code, Value value, Value failed)
{
    lastError = code;
    return code == BASS_OK ? value : failed;
}

void MixIntoDevice(void*, Uint8* stream, int bytes)
{
    Output& output = GetOutput();
    // Runs on SDL's audio thread. The lock is held for the whole mix, so a caller may wait that
    // long, and slow work under the lock elsewhere would delay the sound.
    std::lock_guard<std::mutex> hold(output.lock);
    output.mixer.Mix(reinterpret_cast<float*>(stream),
                     static_cast<std::size_t>(bytes) / (sizeof(float) * OUTPUT_CHANNELS));
}

// Opens a sample's or stream's file for a running output. Decoding the head
// runs outside the output's lock, so the output does not wait for it.
std::unique_ptr<OggDecoder> OpenDecoder(Output& output, BOOL memory, const void* file, DWORD offset, DWORD length,
                                        int& error)
{
    {
        // The lock covers only this check and is free again before the decoder starts to read.
        std::lock_guard<std::mutex> hold(output.lock);
        if (!output.initialised) {
            error = BASS_ERROR_INIT;
            return nullptr;
        }
    }
    auto decoder = std::make_unique<OggDecoder>();
    bool opened = false;
    if (!file) {
        error = BASS_ERROR_FILEOPEN;
        // No system call has failed here, so errno is set by hand to give the caller a reason to
        // report.
        errno = ENOENT;
    } else if (memory) {
        // The offset and length apply to data in memory; a file on disk is opened by name and both
        // are ignored.
        opened = decoder->OpenMemory(static_cast<const char*>(file) + offset, length, error);
    } else {
        opened = decoder->OpenFile(static_cast<const char*>(file), error);
    }
    if (opened)
        return decoder;
    // The caller reports the reason a file did not open: letting the decoder go must not change it.
    int reason = errno;
    decoder.reset();
    errno = reason;
    return nullptr;
}

} // namespace

const char* BASS_GetDeviceDescription(DWORD device)
{
    if (device < 1 || device > static_cast<DWORD>(DeviceCount()))
        return nullptr;
    if (GetOutput().capture)
        return CAPTURE_SINK_NAME;
    // Devices count from 1 here but from 0 in SDL, so device 1 is SDL's index 0.
    const char* name = SDL_GetAudioDeviceName(static_cast<int>(device) - 1, 0);
    // The name lives in the layer, so it stays readable whatever SDL does with its list.
    deviceName = name ? name : "";
    return deviceName.c_str();
}

BOOL BASS_Init(int device, DWORD, DWORD, void*, const void*)
{
    // The rate, flags, window and last argument are ignored: the mixer's own rate and channel
    // count apply.
    Output& output = GetOutput();
    {
        std::lock_guard<std::mutex> hold(output.lock);
        if (output.initialised)
            return Fail(BASS_ERROR_ALREADY);
    }
    // -1 asks for the default device, which here is the first in the list.
    if (device == -1)
        device = 1;
    if (device < 1 || device > DeviceCount())
        return Fail(BASS_ERROR_DEVICE);
    if (!output.capture) {
        std::string name = BASS_GetDeviceDescription(static_cast<DWORD>(device));
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(MIXING_RATE);
        wanted.format = AUDIO_F32SYS;
        wanted.channels = OUTPUT_CHANNELS;
        wanted.samples = DEVICE_BUFFER_FRAMES;
        wanted.callback = &MixIntoDevice;
        SDL_AudioSpec got{};
        // No changes allowed: SDL converts to whatever the device takes.
        SDL_AudioDeviceID opened = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, &got, 0);
        if (opened == 0)
            return Fail(BASS_ERROR_DRIVER);
        output.device = opened;
    }
    {
        std::lock_guard<std::mutex> hold(output.lock);
        output.initialised = true;
        output.paused = false;
    }
    // SDL opens a device paused, so the callback starts only here, once the state above is set.
    if (output.device != 0)
        SDL_PauseAudioDevice(output.device, 0);
    return Succeed();
}

int BASS_ErrorGetCode() { return lastError; }

BOOL BASS_Free()
{
    Output& output = GetOutput();
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::mutex> hold(output.lock);
        if (!output.initialised)
            return Fail(BASS_ERROR_INIT);
        device = output.device;
        // Taking the id out under the lock keeps a later pause or start from using a device that
        // is being closed.
        output.device = 0;
    }
    // Closing waits for the output thread, which may be waiting for the lock.
    if (device != 0)
        SDL_CloseAudioDevice(device);
    {
        std::lock_guard<std::mutex> hold(output.lock);
        // The device is closed by now, so SDL's callback can no longer be playing what is cleared
        // here.
        output.mixer.Clear();
        output.initialised = false;
        output.paused = false;
    }
    StopSystemAudio();
    return Succeed();
}

namespace {

// SDL holds its device lock while the output thread waits for ours in the
// mixer, so SDL is called only after ours is let go.
BOOL SetPaused(bool paused)
{
    Output& output = GetOutput();
    SDL_AudioDeviceID device = 0;
    {
        std::lock_guard<std::mutex> hold(output.lock);
        if (!output.initialised)
            return Fail(BASS_ERROR_INIT);
        // Recorded even without a device, because in capture mode this flag alone is what pauses
        // the output.
        output.paused = paused;
        device = output.device;
    }
    if (device != 0)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
    return Succeed();
}

} // namespace

BOOL BASS_Pause() { return SetPaused(true); }

BOOL BASS_Start() { return SetPaused(false); }

HSAMPLE BASS_SampleLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD max, DWORD)
{
    Output& output = GetOutput();
    int error = BASS_OK;
    std::unique_ptr<OggDecoder> decoder = OpenDecoder(output, memory, file, offset, length, error);
    if (!decoder)
        return Fail(error);
    // Taken only after decoding the head, so playing sounds are held up just for the registration.
    std::lock_guard<std::mutex> hold(output.lock);
    HSAMPLE sample = 0;
    int code = output.mixer.AddSample(std::move(decoder), max, sample);
    return Result(code, sample, HSAMPLE{0});
}

BOOL BASS_SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info)
{
    if (!info)
        return Fail(BASS_ERROR_ILLPARAM);
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    int code = output.mixer.GetSampleInfo(sample, *info);
    return Result(code, TRUE, FALSE);
}

HCHANNEL BASS_SamplePlayEx(HSAMPLE sample, DWORD start, int, int volume, int pan, BOOL loop)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    HCHANNEL channel = 0;
    // The playback rate argument is ignored; a failure comes back as channel 0 with the code kept.
    int code = output.mixer.PlaySample(sample, start, volume, pan, loop != FALSE, channel);
    return Result(code, channel, HCHANNEL{0});
}

BOOL BASS_SampleStop(HSAMPLE sample)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    int code = output.mixer.StopSample(sample);
    return Result(code, TRUE, FALSE);
}

HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    Output& output = GetOutput();
    int error = BASS_OK;
    std::unique_ptr<OggDecoder> decoder = OpenDecoder(output, memory, file, offset, length, error);
    if (!decoder)
        return Fail(error);
    std::lock_guard<std::mutex> hold(output.lock);
    HSTREAM stream = 0;
    // Of the flags only the loop bit is read, and BASS_StreamPlay passes its own loop choice
    // again.
    int code = output.mixer.AddStream(std::move(decoder), (flags & BASS_SAMPLE_LOOP) != 0, stream);
    return Result(code, stream, HSTREAM{0});
}

BOOL BASS_StreamPlay(HSTREAM stream, BOOL flush, DWORD flags)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    int code = output.mixer.PlayStream(stream, flush != FALSE, (flags & BASS_SAMPLE_LOOP) != 0);
    return Result(code, TRUE, FALSE);
}

QWORD BASS_StreamGetLength(HSTREAM stream)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    QWORD bytes = 0;
    int code = output.mixer.GetStreamLength(stream, bytes);
    // Failure is all bits set rather than 0, so it cannot be confused with an empty stream.
    return Result(code, bytes, ~QWORD{0});
}

BOOL BASS_ChannelSetAttributes(DWORD channel, int, int volume, int pan)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    int code = output.mixer.SetAttributes(channel, volume, pan);
    return Result(code, TRUE, FALSE);
}

BOOL BASS_ChannelStop(DWORD channel)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    int code = output.mixer.Stop(channel);
    return Result(code, TRUE, FALSE);
}

DWORD BASS_ChannelIsActive(DWORD channel)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    DWORD activity = output.mixer.GetActivity(channel);
    // The mixer is not told about the pause, so a channel it calls playing is reported as paused
    // here; other states pass through unchanged.
    if (activity == BASS_ACTIVE_PLAYING && output.paused)
        return BASS_ACTIVE_PAUSED;
    return activity;
}

DWORD BASS_ChannelGetData(DWORD channel, void* buffer, DWORD length)
{
    // Only the 512-sample FFT is served; a request for any other length is refused before the
    // mixer is asked.
    if (length != BASS_DATA_FFT512 || !buffer) {
        Fail(BASS_ERROR_ILLPARAM);
        return ~DWORD{0};
    }
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    DWORD taken = 0;
    int code = output.mixer.GetFft(channel, static_cast<float*>(buffer), taken);
    return Result(code, taken, ~DWORD{0});
}

float BASS_ChannelBytes2Seconds(DWORD channel, QWORD bytes)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    float seconds = 0;
    int code = output.mixer.BytesToSeconds(channel, bytes, seconds);
    return Result(code, seconds, -1.0f);
}

const char* ErrorCodeName(int code)
{
    switch (code) {
    case BASS_ERROR_MEM: return "BASS_ERROR_MEM";
    case BASS_ERROR_DRIVER: return "BASS_ERROR_DRIVER";
    case BASS_ERROR_FORMAT: return "BASS_ERROR_FORMAT";
    case BASS_ERROR_ALREADY: return "BASS_ERROR_ALREADY";
    case BASS_ERROR_NO3D: return "BASS_ERROR_NO3D";
    case BASS_ERROR_DEVICE: return "BASS_ERROR_DEVICE";
    case BASS_ERROR_UNKNOWN: return "BASS_ERROR_UNKNOWN";
    // Codes without a name here give null, so callers need a fallback before printing the result.
    default: return nullptr;
    }
}

void SetCaptureSink(bool on)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    // Ignored while the output runs, since BASS_Init has already decided whether to open a device.
    // Call it before BASS_Init or after BASS_Free.
    if (!output.initialised)
        output.capture = on;
}

std::size_t SampleMemoryBytes()
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    return output.initialised ? output.mixer.SampleBytes() : 0;
}

DWORD PullMix(float* out, DWORD frames)
{
    Output& output = GetOutput();
    std::lock_guard<std::mutex> hold(output.lock);
    if (!output.initialised || !output.capture)
        return 0;
    // While paused the caller gets silence of full length and the mixer is not advanced, so
    // playback resumes where it stopped. The buffer must hold frames times OUTPUT_CHANNELS floats.
    if (output.paused)
        std::memset(out, 0, sizeof(float) * frames * OUTPUT_CHANNELS);
    else
        output.mixer.Mix(out, frames);
    return frames;
}

} // namespace bass
