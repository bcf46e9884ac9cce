#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bass {

// One Ogg Vorbis source, from a file or from bytes in memory, decoded to
// interleaved stereo floats at the mixing rate; a chain of files joined into
// one plays through. Files as other tools write them play too: one at another
// rate (22050 or 48000 Hz) is resampled on the way by linear interpolation,
// what sound libraries commonly do by default for game sounds, and one of
// more than two channels is mixed down. Before decoding, the page structure
// is walked to the end, so that a file cut short (a partial last page, or no
// end-of-stream page) is refused at once rather than found out while it plays.
class OggDecoder {
public:
    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // False with the layer's error code: BASS_ERROR_FILEOPEN when the file
    // cannot be opened (errno tells why), BASS_ERROR_FORMAT when it is no complete Ogg Vorbis
    // of one to MAX_CHANNELS channels at a rate between MIN_RATE and MAX_RATE
    // (the same rate in every file of a chain).
    bool OpenFile(const std::string& path, int& error);
    bool OpenMemory(const void* data, std::size_t length, int& error);

    // The usual range of audio rates; a rate far outside it would turn a
    // short file into an enormous amount of frames at the mixing rate.
    static constexpr long MIN_RATE = 8000;
    static constexpr long MAX_RATE = 192000;
    // Vorbis sets where the channels of files of up to eight go; files of
    // more than two are mixed down to stereo.
    static constexpr int MAX_CHANNELS = 8;

    int GetFileChannels() const { return _fileChannels; }
    // The frames that Read gives in all, at the mixing rate.
    std::int64_t GetTotalFrames() const { return _totalFrames; }

    // Up to frames stereo frames into out; 0 at the end of the data. A
    // damaged stretch inside the data ends it early.
    std::size_t Read(float* out, std::size_t frames);
    bool Rewind();

private:
    struct Source;
    bool Open(int& error);
    // Read at the file's own rate, and resampled from it.
    std::size_t ReadDecoded(float* out, std::size_t frames);
    std::size_t ReadResampled(float* out, std::size_t frames);
    std::size_t PendingFrames() const;

    std::unique_ptr<Source> _source;
    int _fileChannels = 0;
    long _fileRate = 0;
    std::int64_t _totalFrames = 0;
    bool _ended = false;
    // Resampling: decoded stereo frames from the file's frame _pendingFirst
    // on, and the frames given so far at the mixing rate, from which the
    // position in the file follows exactly, without drift.
    std::vector<float> _pending;
    std::int64_t _pendingFirst = 0;
    std::int64_t _framesGiven = 0;
};

} // namespace bass
