/*
 * Keeps samples and channels in two maps, under handles drawn from one counter, and mixes the
 * playing channels into stereo output. A sample is decoded whole when added and its data is shared
 * with the channels that play it, while a stream keeps its decoder and is read as it is mixed.
 * Each channel passes through the shared _scratch buffer: Render fills it, Remember copies it into
 * the spectrum history, and Mix then applies volume and pan. A sample channel disappears when it
 * ends or is stopped; a stream only ceases to play and stays until Clear.
 */
#include "platform/bass/Mixer.h"

#include "platform/bass/Fft512.h"

#include <algorithm>
#include <cstring>

namespace bass {

namespace {

// Lengths in bytes count 16-bit samples of the file's channels.
constexpr QWORD BYTES_PER_SAMPLE = 2;
// Samples are decoded in pieces of this many frames.
constexpr std::size_t DECODE_FRAMES = 4096;

float VolumeFactor(int volume) { return static_cast<float>(volume) / MAX_VOLUME; }
float PanFactor(int pan) { return static_cast<float>(pan) / MAX_PAN; }

// The KEEP values pass as valid although they lie outside the range, so callers must test for them
// before converting: KEEP_VOLUME would otherwise become a factor of -0.01.
bool IsVolume(int volume) { return volume == KEEP_VOLUME || (volume >= 0 && volume <= MAX_VOLUME); }
bool IsPan(int pan) { return pan == KEEP_PAN || (pan >= -MAX_PAN && pan <= MAX_PAN); }

} // namespace

int Mixer::AddSample(std::unique_ptr<OggDecoder> decoder, DWORD max, HSAMPLE& sample)
{
    if (max < 1)
        return BASS_ERROR_ILLPARAM;
    auto data = std::make_shared<SampleData>();
    data->fileChannels = decoder->GetFileChannels();
    data->max = max;
    // The decoder gives a mono file's one channel on both sides; it is kept once.
    data->storedChannels = data->fileChannels == 1 ? 1 : std::size_t(OUTPUT_CHANNELS);
    // Reserving the expected size spares regrowth and keeps the capacity, which SampleBytes
    // counts, close to what is used.
    data->frames.reserve(static_cast<std::size_t>(decoder->GetTotalFrames()) * data->storedChannels);
    std::vector<float> piece(DECODE_FRAMES * OUTPUT_CHANNELS);
    // Only a read of 0 frames ends the loop, so a short last piece is still stored.
    while (std::size_t got = decoder->Read(piece.data(), DECODE_FRAMES)) {
        if (data->storedChannels == OUTPUT_CHANNELS) {
            data->frames.insert(data->frames.end(), piece.begin(), piece.begin() + got * OUTPUT_CHANNELS);
        } else {
            for (std::size_t i = 0; i < got; ++i)
                data->frames.push_back(piece[i * OUTPUT_CHANNELS]);
        }
    }
    // Counted from what was really decoded, not from the decoder's total, since Render trusts it
    // as the bound of frames.
    data->frameCount = data->frames.size() / data->storedChannels;
    sample = _nextHandle++;
    _samples[sample] = std::move(data);
    return BASS_OK;
}

int Mixer::GetSampleInfo(HSAMPLE sample, BASS_SAMPLE& info) const
{
    auto found = _samples.find(sample);
    if (found == _samples.end())
        return BASS_ERROR_HANDLE;
    const SampleData& data = *found->second;
    info = BASS_SAMPLE{};
    info.freq = MIXING_RATE;
    info.volume = MAX_VOLUME;
    info.pan = 0;
    // Counts the file's channels as 16-bit samples, not the floats held: 44100 frames are 88200
    // bytes for a mono file and 176400 for a stereo one.
    info.length = static_cast<DWORD>(data.frameCount * static_cast<QWORD>(data.fileChannels) * BYTES_PER_SAMPLE);
    info.max = data.max;
    return BASS_OK;
}

int Mixer::PlaySample(HSAMPLE sample, DWORD startByte, int volume, int pan, bool loop, HCHANNEL& channel)
{
    auto found = _samples.find(sample);
    if (found == _samples.end())
        return BASS_ERROR_HANDLE;
    if (!IsVolume(volume) || !IsPan(pan))
        return BASS_ERROR_ILLPARAM;
    const std::shared_ptr<SampleData>& data = found->second;
    // Rounds down to a whole frame: byte 10 of a stereo sample, at 4 bytes a frame, starts at
    // frame 2. A start equal to frameCount is accepted and gives a channel that ends at the next
    // Mix, or wraps to the start if it loops.
    std::size_t start = startByte / (static_cast<std::size_t>(data->fileChannels) * BYTES_PER_SAMPLE);
    if (start > data->frameCount)
        return BASS_ERROR_POSITION;
    // Mix and Stop erase sample channels that are over, so each entry found here still takes up
    // one of the max places.
    DWORD playing = 0;
    for (const auto& entry : _channels)
        if (entry.second->sample == sample)
            ++playing;
    if (playing >= data->max)
        return BASS_ERROR_NOCHAN;

    auto made = std::make_unique<Channel>();
    made->sample = sample;
    made->data = data;
    made->fileChannels = data->fileChannels;
    made->position = start;
    made->volume = volume == KEEP_VOLUME ? 1.0f : VolumeFactor(volume);
    made->pan = pan == KEEP_PAN ? 0.0f : PanFactor(pan);
    made->loop = loop;
    made->playing = true;
    channel = _nextHandle++;
    _channels[channel] = std::move(made);
    return BASS_OK;
}

int Mixer::StopSample(HSAMPLE sample)
{
    if (_samples.find(sample) == _samples.end())
        return BASS_ERROR_HANDLE;
    for (auto at = _channels.begin(); at != _channels.end();)
        at = at->second->sample == sample ? _channels.erase(at) : std::next(at);
    return BASS_OK;
}

// The channel starts out not playing, so Mix passes over it until PlayStream.
int Mixer::AddStream(std::unique_ptr<OggDecoder> decoder, bool loop, HSTREAM& stream)
{
    auto made = std::make_unique<Channel>();
    made->fileChannels = decoder->GetFileChannels();
    made->decoder = std::move(decoder);
    made->loop = loop;
    stream = _nextHandle++;
    _channels[stream] = std::move(made);
    return BASS_OK;
}

int Mixer::PlayStream(HSTREAM stream, bool fromStart, bool loop)
{
    Channel* channel = FindChannel(stream);
    if (!channel || channel->sample != 0)
        return BASS_ERROR_HANDLE;
    // A failed rewind returns before loop and playing are touched. Without fromStart the decoder
    // goes on from where it last stopped.
    if (fromStart && !channel->decoder->Rewind())
        return BASS_ERROR_POSITION;
    channel->loop = loop;
    channel->playing = true;
    return BASS_OK;
}

int Mixer::GetStreamLength(HSTREAM stream, QWORD& bytes) const
{
    Channel* channel = FindChannel(stream);
    if (!channel || channel->sample != 0)
        return BASS_ERROR_HANDLE;
    bytes = static_cast<QWORD>(channel->decoder->GetTotalFrames()) * static_cast<QWORD>(channel->fileChannels) *
            BYTES_PER_SAMPLE;
    return BASS_OK;
}

int Mixer::SetAttributes(DWORD handle, int volume, int pan)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return BASS_ERROR_HANDLE;
    // Both values are checked before either is stored, so a bad pan cannot leave a new volume
    // behind.
    if (!IsVolume(volume) || !IsPan(pan))
        return BASS_ERROR_ILLPARAM;
    if (volume != KEEP_VOLUME)
        channel->volume = VolumeFactor(volume);
    if (pan != KEEP_PAN)
        channel->pan = PanFactor(pan);
    return BASS_OK;
}

int Mixer::Stop(DWORD handle)
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return BASS_ERROR_HANDLE;
    if (channel->sample != 0)
        _channels.erase(handle);
    else
        channel->playing = false;
    return BASS_OK;
}

DWORD Mixer::GetActivity(DWORD handle) const
{
    Channel* channel = FindChannel(handle);
    return channel && channel->playing ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

int Mixer::GetFft(DWORD handle, float* bins, DWORD& bytesTaken) const
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return BASS_ERROR_HANDLE;
    if (!channel->playing)
        return BASS_ERROR_NOPLAY;
    float line[FFT512_FRAMES];
    // historyAt is the slot written next and so holds the oldest frame: at 100, line takes slots
    // 100 to 511 first, then 0 to 99.
    for (std::size_t i = 0; i < FFT512_FRAMES; ++i)
        line[i] = channel->history[(channel->historyAt + i) % FFT512_FRAMES];
    Fft512(line, bins);
    bytesTaken = static_cast<DWORD>(FFT512_FRAMES * static_cast<QWORD>(channel->fileChannels) * BYTES_PER_SAMPLE);
    return BASS_OK;
}

int Mixer::BytesToSeconds(DWORD handle, QWORD bytes, float& seconds) const
{
    Channel* channel = FindChannel(handle);
    if (!channel)
        return BASS_ERROR_HANDLE;
    double bytesPerSecond = static_cast<double>(MIXING_RATE) * channel->fileChannels * BYTES_PER_SAMPLE;
    seconds = static_cast<float>(static_cast<double>(bytes) / bytesPerSecond);
    return BASS_OK;
}

void Mixer::Mix(float* out, std::size_t frames)
{
    std::fill(out, out + frames * OUTPUT_CHANNELS, 0.0f);
    // Render writes through a raw pointer and does not grow the buffer, so it must be large enough
    // before the loop.
    if (_scratch.size() < frames * OUTPUT_CHANNELS)
        _scratch.resize(frames * OUTPUT_CHANNELS);
    _finished.clear();
    for (auto& entry : _channels) {
        Channel& channel = *entry.second;
        if (!channel.playing)
            continue;
        std::size_t got = Render(channel, frames);
        // Taken before volume and pan, so the spectrum does not change with them.
        Remember(channel, _scratch.data(), got);
        // Balance: the side away from the pan is lowered, the other stays whole.
        float left = channel.volume * (channel.pan > 0 ? 1 - channel.pan : 1);
        // With volume 0.8 and pan -0.25, right becomes 0.6 and left stays 0.8.
        float right = channel.volume * (channel.pan < 0 ? 1 + channel.pan : 1);
        const float* from = _scratch.data();
        for (std::size_t i = 0; i < got; ++i) {
            out[2 * i] += from[2 * i] * left;
            out[2 * i + 1] += from[2 * i + 1] * right;
        }
        // A sound that ends exactly with the block still counts as playing and is ended by the
        // next Mix, which gets 0 frames.
        if (got < frames) {
            channel.playing = false;
            if (channel.sample != 0)
                _finished.push_back(entry.first);
        }
    }
    // Erased only now, as erasing inside the loop would invalidate its iterator.
    for (DWORD handle : _finished)
        _channels.erase(handle);
    // Clamped once after all channels are summed, so loud channels can still cancel each other
    // out.
    for (std::size_t i = 0; i < frames * OUTPUT_CHANNELS; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// _nextHandle keeps counting, so handles from before do not match the sounds added next.
void Mixer::Clear()
{
    _channels.clear();
    _samples.clear();
}

std::size_t Mixer::SampleBytes() const
{
    std::size_t bytes = 0;
    for (const auto& sample : _samples)
        bytes += sample.second->frames.capacity() * sizeof(float);
    return bytes;
}

Mixer::Channel* Mixer::FindChannel(DWORD handle) const
{
    auto found = _channels.find(handle);
    return found == _channels.end() ? nullptr : found->second.get();
}

std::size_t Mixer::Render(Channel& channel, std::size_t frames)
{
    float* to = _scratch.data();
    std::size_t done = 0;
    // A loop that gives nothing after going back to the start is empty and ends.
    bool wrapped = false;
    while (done < frames) {
        std::size_t got = 0;
        if (channel.data) {
            // Cannot wrap below zero: PlaySample refuses a start past frameCount, and position
            // advances by no more than what is left.
            std::size_t left = channel.data->frameCount - channel.position;
            got = std::min(left, frames - done);
            const SampleData& data = *channel.data;
            if (data.storedChannels == OUTPUT_CHANNELS) {
                std::memcpy(to + done * OUTPUT_CHANNELS, data.frames.data() + channel.position * OUTPUT_CHANNELS,
                            got * OUTPUT_CHANNELS * sizeof(float));
            } else {
                const float* from = data.frames.data() + channel.position;
                float* into = to + done * OUTPUT_CHANNELS;
                for (std::size_t i = 0; i < got; ++i)
                    into[i * OUTPUT_CHANNELS] = into[i * OUTPUT_CHANNELS + 1] = from[i];
            }
            channel.position += got;
        } else {
            got = channel.decoder->Read(to + done * OUTPUT_CHANNELS, frames - done);
        }
        done += got;
        if (done == frames)
            break;
        // Sound since the last wrap allows another, so a 300-frame loop can fill 1000 frames in
        // four passes and stop at position 100.
        if (got > 0)
            wrapped = false;
        if (!channel.loop || wrapped)
            break;
        wrapped = true;
        if (channel.data)
            channel.position = 0;
        else if (!channel.decoder->Rewind())
            break;
    }
    return done;
}

void Mixer::Remember(Channel& channel, const float* stereo, std::size_t frames)
{
    // Older frames would be overwritten anyway: of 1024 only the last 512 are written. A shorter
    // block leaves earlier history in place.
    std::size_t first = frames > FFT512_FRAMES ? frames - FFT512_FRAMES : 0;
    for (std::size_t i = first; i < frames; ++i) {
        channel.history[channel.historyAt] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        channel.historyAt = (channel.historyAt + 1) % FFT512_FRAMES;
    }
}

} // namespace bass
