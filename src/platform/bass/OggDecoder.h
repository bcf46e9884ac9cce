#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bass {

// One Ogg Vorbis source, from a file or from bytes in memory, decoded to
// interleaved stereo floats at the mixing rate. Before decoding, the page
// structure is walked to the end, so that a file cut short (a partial last
// page, or no end-of-stream page) is refused at once rather than found out
// while it plays.
class OggDecoder {
public:
    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // False with the layer's error code: BASS_ERROR_FILEOPEN when the file
    // cannot be opened (errno tells why), BASS_ERROR_FORMAT when it is no complete Ogg Vorbis
    // of one or two channels at the mixing rate.
    bool OpenFile(const std::string& path, int& error);
    bool OpenMemory(const void* data, std::size_t length, int& error);

    int GetFileChannels() const { return _fileChannels; }
    std::int64_t GetTotalFrames() const { return _totalFrames; }

    // Up to frames stereo frames into out; 0 at the end of the data. A
    // damaged stretch inside the data ends it early.
    std::size_t Read(float* out, std::size_t frames);
    bool Rewind();

private:
    struct Source;
    bool Open(int& error);

    std::unique_ptr<Source> _source;
    int _fileChannels = 0;
    std::int64_t _totalFrames = 0;
    bool _ended = false;
};

} // namespace bass
