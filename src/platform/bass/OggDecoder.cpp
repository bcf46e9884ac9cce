#include "platform/bass/OggDecoder.h"

#include "platform/bass/BassTypes.h"
#include "platform/win32/files/FileSystem.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bass {

namespace {

constexpr std::size_t PAGE_HEADER_SIZE = 27;
constexpr std::size_t PAGE_SEGMENT_COUNT_AT = 26;
constexpr std::size_t PAGE_TYPE_AT = 5;
constexpr unsigned char PAGE_END_OF_STREAM = 0x04;
// Frames decoded at a time while resampling.
constexpr std::size_t RESAMPLE_DECODE_FRAMES = 1024;
constexpr std::int64_t OUTPUT_RATE = MIXING_RATE;
constexpr std::size_t SIDES = OUTPUT_CHANNELS;

// A channel's share of the left and the right output.
struct Share {
    float left, right;
};
constexpr float HALF_POWER = 0.70710678f; // -3 dB, a channel heard on both sides or from behind
constexpr float HALF = 0.5f;
// The shares of each channel of files of three to eight channels, in the
// order Vorbis sets for them; the low-frequency channel (the last of six to
// eight) is left out, as a pair of speakers has none. MixDown scales each
// side's shares to add up to one, so that a full-scale file cannot clip.
constexpr int FIRST_MIXED = 3;
constexpr Share LEFT{1, 0}, RIGHT{0, 1}, CENTRE{HALF_POWER, HALF_POWER}, LEFT_BACK{HALF_POWER, 0},
    RIGHT_BACK{0, HALF_POWER}, BACK_CENTRE{HALF, HALF}, LOW{0, 0};
constexpr Share SHARES[OggDecoder::MAX_CHANNELS - FIRST_MIXED + 1][OggDecoder::MAX_CHANNELS] = {
    {LEFT, CENTRE, RIGHT},
    {LEFT, RIGHT, LEFT_BACK, RIGHT_BACK},
    {LEFT, CENTRE, RIGHT, LEFT_BACK, RIGHT_BACK},
    {LEFT, CENTRE, RIGHT, LEFT_BACK, RIGHT_BACK, LOW},
    {LEFT, CENTRE, RIGHT, LEFT_BACK, RIGHT_BACK, BACK_CENTRE, LOW},
    {LEFT, CENTRE, RIGHT, LEFT_BACK, RIGHT_BACK, LEFT_BACK, RIGHT_BACK, LOW},
};

// Frames of count channels (3 to MAX_CHANNELS) mixed down to stereo.
void MixDown(float** channels, int count, long frames, float* to)
{
    const Share* shares = SHARES[count - FIRST_MIXED];
    float total = 0;
    for (int c = 0; c < count; ++c)
        total += shares[c].left;
    for (long i = 0; i < frames; ++i) {
        float left = 0, right = 0;
        for (int c = 0; c < count; ++c) {
            left += shares[c].left * channels[c][i];
            right += shares[c].right * channels[c][i];
        }
        to[2 * i] = left / total;
        to[2 * i + 1] = right / total;
    }
}

} // namespace

// Bytes from a file or from memory, behind the four calls vorbisfile reads through.
struct OggDecoder::Source {
    std::FILE* file = nullptr;
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
    OggVorbis_File vorbis;
    bool vorbisOpen = false;

    ~Source()
    {
        if (vorbisOpen)
            ov_clear(&vorbis);
        if (file)
            std::fclose(file);
    }

    std::size_t ReadBytes(void* to, std::size_t count)
    {
        if (file)
            return std::fread(to, 1, count, file);
        std::size_t left = bytes.size() - position;
        if (count > left)
            count = left;
        if (count > 0)
            std::memcpy(to, bytes.data() + position, count);
        position += count;
        return count;
    }

    int Seek(std::int64_t offset, int whence)
    {
        if (file)
            return fseeko(file, static_cast<off_t>(offset), whence);
        std::int64_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? static_cast<std::int64_t>(position)
                                                 : static_cast<std::int64_t>(bytes.size());
        std::int64_t target = base + offset;
        if (target < 0 || target > static_cast<std::int64_t>(bytes.size()))
            return -1;
        position = static_cast<std::size_t>(target);
        return 0;
    }

    std::int64_t Tell() { return file ? static_cast<std::int64_t>(ftello(file)) : static_cast<std::int64_t>(position); }

    std::int64_t Size()
    {
        if (!file)
            return static_cast<std::int64_t>(bytes.size());
        std::int64_t here = Tell();
        if (Seek(0, SEEK_END) != 0)
            return -1;
        std::int64_t size = Tell();
        Seek(here, SEEK_SET);
        return size;
    }

    // Walks every page header: the data must end exactly where a page ends, and
    // that last page must close its stream.
    bool HasCompletePages()
    {
        std::int64_t size = Size();
        if (size <= 0 || Seek(0, SEEK_SET) != 0)
            return false;
        std::int64_t at = 0;
        unsigned char lastType = 0;
        while (at < size) {
            unsigned char header[PAGE_HEADER_SIZE];
            if (ReadBytes(header, sizeof header) != sizeof header || std::memcmp(header, "OggS", 4) != 0)
                return false;
            unsigned segments = header[PAGE_SEGMENT_COUNT_AT];
            unsigned char lacing[255];
            if (ReadBytes(lacing, segments) != segments)
                return false;
            std::int64_t body = 0;
            for (unsigned i = 0; i < segments; ++i)
                body += lacing[i];
            at += static_cast<std::int64_t>(PAGE_HEADER_SIZE + segments) + body;
            if (at > size || Seek(at, SEEK_SET) != 0)
                return false;
            lastType = header[PAGE_TYPE_AT];
        }
        return (lastType & PAGE_END_OF_STREAM) != 0 && Seek(0, SEEK_SET) == 0;
    }

    static std::size_t ReadCall(void* to, std::size_t size, std::size_t count, void* source)
    {
        if (size == 0)
            return 0;
        return static_cast<Source*>(source)->ReadBytes(to, size * count) / size;
    }
    static int SeekCall(void* source, ogg_int64_t offset, int whence)
    {
        return static_cast<Source*>(source)->Seek(offset, whence);
    }
    static long TellCall(void* source) { return static_cast<long>(static_cast<Source*>(source)->Tell()); }
};

OggDecoder::OggDecoder() = default;
OggDecoder::~OggDecoder() = default;

bool OggDecoder::OpenFile(const std::string& path, int& error)
{
    _source = std::make_unique<Source>();
    _source->file = win32::OpenFile(path, "rb");
    if (!_source->file) {
        int reason = errno;
        _source.reset();
        errno = reason;
        error = BASS_ERROR_FILEOPEN;
        return false;
    }
    return Open(error);
}

bool OggDecoder::OpenMemory(const void* data, std::size_t length, int& error)
{
    _source = std::make_unique<Source>();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    _source->bytes.assign(bytes, bytes + length);
    return Open(error);
}

bool OggDecoder::Open(int& error)
{
    error = BASS_ERROR_FORMAT;
    Source& source = *_source;
    if (!source.HasCompletePages()) {
        _source.reset();
        return false;
    }
    // The source closes its own file, so vorbisfile gets no close call.
    ov_callbacks calls{&Source::ReadCall, &Source::SeekCall, nullptr, &Source::TellCall};
    if (ov_open_callbacks(&source, &source.vorbis, nullptr, 0, calls) != 0) {
        _source.reset();
        return false;
    }
    source.vorbisOpen = true;
    vorbis_info* info = ov_info(&source.vorbis, 0);
    ogg_int64_t total = ov_pcm_total(&source.vorbis, -1);
    bool usable = info && info->rate >= MIN_RATE && info->rate <= MAX_RATE && total >= 0;
    // Files joined into one (a chain) may differ in their channels, which
    // Read takes link by link, but must share one rate. The most channels of
    // any link count as the file's: a chain that is mono only in part is not
    // kept as mono.
    int most = 0;
    for (long link = 0; usable && link < ov_streams(&source.vorbis); ++link) {
        vorbis_info* linkInfo = ov_info(&source.vorbis, static_cast<int>(link));
        usable =
            linkInfo && linkInfo->rate == info->rate && linkInfo->channels >= 1 && linkInfo->channels <= MAX_CHANNELS;
        most = usable ? std::max(most, linkInfo->channels) : most;
    }
    // Opening a chain can leave vorbisfile at the start of a later file.
    if (!usable || (ov_pcm_tell(&source.vorbis) != 0 && ov_pcm_seek(&source.vorbis, 0) != 0)) {
        _source.reset();
        return false;
    }
    _fileChannels = most;
    _fileRate = info->rate;
    // Frame n at the mixing rate lies at n * rate / mixing rate in the file,
    // and there is one for every such place before the file's end.
    _totalFrames = (total * OUTPUT_RATE + _fileRate - 1) / _fileRate;
    _ended = false;
    error = BASS_OK;
    return true;
}

std::size_t OggDecoder::Read(float* out, std::size_t frames)
{
    return _fileRate == OUTPUT_RATE ? ReadDecoded(out, frames) : ReadResampled(out, frames);
}

std::size_t OggDecoder::PendingFrames() const { return _pending.size() / SIDES; }

std::size_t OggDecoder::ReadResampled(float* out, std::size_t frames)
{
    // Frames before the one the next output starts from are done with.
    std::int64_t first = _framesGiven * _fileRate / OUTPUT_RATE;
    std::size_t doneWith = static_cast<std::size_t>(std::min<std::int64_t>(first - _pendingFirst, PendingFrames()));
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(doneWith * SIDES));
    _pendingFirst += static_cast<std::int64_t>(doneWith);

    std::size_t done = 0;
    while (done < frames) {
        std::int64_t scaled = _framesGiven * _fileRate;
        std::size_t at = static_cast<std::size_t>(scaled / OUTPUT_RATE - _pendingFirst);
        float fraction = static_cast<float>(scaled % OUTPUT_RATE) / static_cast<float>(OUTPUT_RATE);
        while (at + 1 >= PendingFrames() && !_ended) {
            std::size_t had = _pending.size();
            _pending.resize(had + RESAMPLE_DECODE_FRAMES * SIDES);
            std::size_t got = ReadDecoded(_pending.data() + had, RESAMPLE_DECODE_FRAMES);
            _pending.resize(had + got * SIDES);
        }
        if (at >= PendingFrames())
            break;
        // The file's last frame has no successor and is held.
        const float* from = _pending.data() + at * SIDES;
        const float* to = at + 1 < PendingFrames() ? from + SIDES : from;
        for (std::size_t side = 0; side < SIDES; ++side)
            out[done * SIDES + side] = from[side] + (to[side] - from[side]) * fraction;
        ++done;
        ++_framesGiven;
    }
    return done;
}

std::size_t OggDecoder::ReadDecoded(float* out, std::size_t frames)
{
    std::size_t done = 0;
    while (done < frames && !_ended) {
        float** channels = nullptr;
        int bitstream = 0;
        long wanted = static_cast<long>(frames - done);
        long got = ov_read_float(&_source->vorbis, &channels, static_cast<int>(wanted), &bitstream);
        if (got == OV_HOLE)
            continue;
        if (got <= 0) {
            _ended = true;
            break;
        }
        // The channels of the link these frames come from.
        vorbis_info* link = ov_info(&_source->vorbis, bitstream);
        int count = link ? link->channels : 0;
        if (count < 1 || count > MAX_CHANNELS) {
            _ended = true;
            break;
        }
        float* to = out + done * OUTPUT_CHANNELS;
        if (count <= 2) {
            const float* left = channels[0];
            const float* right = count == 2 ? channels[1] : channels[0];
            for (long i = 0; i < got; ++i) {
                to[2 * i] = left[i];
                to[2 * i + 1] = right[i];
            }
        } else {
            MixDown(channels, count, got, to);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool OggDecoder::Rewind()
{
    if (ov_pcm_seek(&_source->vorbis, 0) != 0)
        return false;
    _ended = false;
    _pending.clear();
    _pendingFirst = 0;
    _framesGiven = 0;
    return true;
}

} // namespace bass
