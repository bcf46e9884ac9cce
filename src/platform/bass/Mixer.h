#pragma once
#include "platform/bass/BassTypes.h"
#include "platform/bass/OggDecoder.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bass {

// The samples, streams and playing channels of the layer and the mixing of
// them into the output. Not thread-safe by itself: the layer calls it under its
// lock. Every operation answers BASS_OK or the error code of its failure.
class Mixer {
public:
    int AddSample(std::unique_ptr<OggDecoder> decoder, DWORD max, HSAMPLE& sample);
    int GetSampleInfo(HSAMPLE sample, BASS_SAMPLE& info) const;
    int PlaySample(HSAMPLE sample, DWORD startByte, int volume, int pan, bool loop, HCHANNEL& channel);
    int StopSample(HSAMPLE sample);

    int AddStream(std::unique_ptr<OggDecoder> decoder, bool loop, HSTREAM& stream);
    int PlayStream(HSTREAM stream, bool fromStart, bool loop);
    int GetStreamLength(HSTREAM stream, QWORD& bytes) const;

    int SetAttributes(DWORD channel, int volume, int pan);
    int Stop(DWORD channel);
    DWORD GetActivity(DWORD channel) const;
    int GetFft(DWORD channel, float* bins, DWORD& bytesTaken) const;
    int BytesToSeconds(DWORD channel, QWORD bytes, float& seconds) const;

    // Adds every playing channel into frames stereo frames of out, which it
    // first clears; sample channels that reach their end are dropped.
    void Mix(float* out, std::size_t frames);
    void Clear();
    // The memory the decoded samples take.
    std::size_t SampleBytes() const;

private:
    struct SampleData {
        // Interleaved stereo, or one value a frame for a mono file: a sound
        // is held whole for as long as the program runs, and most are mono.
        std::vector<float> frames;
        std::size_t frameCount = 0;
        std::size_t storedChannels = OUTPUT_CHANNELS;
        int fileChannels = 0;
        DWORD max = 1;
    };
    struct Channel {
        HSAMPLE sample = 0; // 0 for a stream
        std::shared_ptr<const SampleData> data;
        std::size_t position = 0;
        std::unique_ptr<OggDecoder> decoder;
        int fileChannels = 0;
        float volume = 1;
        float pan = 0;
        bool loop = false;
        bool playing = false;
        // The latest frames played, as one mono line, for the spectrum.
        float history[FFT512_FRAMES] = {};
        std::size_t historyAt = 0;
    };

    Channel* FindChannel(DWORD handle) const;
    // Source frames of the channel into _scratch before volume and pan; fewer
    // than asked at the end of the data.
    std::size_t Render(Channel& channel, std::size_t frames);
    static void Remember(Channel& channel, const float* stereo, std::size_t frames);

    std::unordered_map<DWORD, std::shared_ptr<SampleData>> _samples;
    std::unordered_map<DWORD, std::unique_ptr<Channel>> _channels;
    DWORD _nextHandle = 1;
    std::vector<float> _scratch;
    std::vector<DWORD> _finished;
};

} // namespace bass
