#pragma once
#include "game/media/video/YuvTables.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The Theora video stream of an Ogg file held in memory, decoded forward only.
// Start finds the stream, reads its three headers and queues every packet of
// the video up to its end-of-stream page; later decoding only takes packets out.
class TheoraStream {
public:
    TheoraStream();
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Reads the bytes from the start (they must outlive the stream's use).
    // False when they hold no Theora stream, broken headers (a picture that
    // does not lie within its frame among them), or end before
    // the video's end-of-stream page, and when the frame is too large: wider
    // or higher than a device texture, or more than maxPictureBytes at 4
    // bytes a pixel of its device texture (checked before the decoder
    // allocates anything for it).
    bool Start(const std::vector<char>& bytes, std::size_t maxPictureBytes);
    bool IsTooLarge() const { return _tooLarge; }

    // The smallest power of two at or above the side among the device's
    // texture sides (4 .. 4096); 0 when there is none.
    static int DeviceSide(int side);

    // From the headers, after a successful Start: the picture's size.
    int GetWidth() const { return int(_info.frame_width); }
    int GetHeight() const { return int(_info.frame_height); }
    std::uint32_t GetFpsNumerator() const { return _info.fps_numerator; }
    std::uint32_t GetFpsDenominator() const { return _info.fps_denominator; }
    // The frame index of the end-of-stream page: the last frame.
    std::int64_t GetLastFrame() const { return _lastFrame; }

    // Decodes packets until the decoder stands at the frame; false when the
    // packets run out or one is broken (the decoder keeps what it had).
    bool DecodeTo(std::int64_t frame);
    // The frame the decoder stands at; -1 before the first.
    std::int64_t GetDecodedFrame();
    // The picture decoded last, as planes for the conversion; false on a
    // decoder error. Other encoders than ours may write 4:2:2 or 4:4:4
    // chroma, or centre the picture in its frame.
    bool GetPlanes(YuvTables::Planes& planes);

private:
    static constexpr int HEADER_PACKETS = 3;

    // The next 8 KiB of the bytes into the sync buffer; false when all were fed.
    bool Feed();
    // The next complete page, feeding as needed; false when the bytes end.
    bool NextPage(ogg_page& page);
    bool ReadHeaders();
    bool QueuePackets();
    void Clear();

    const std::vector<char>* _bytes = nullptr;
    std::size_t _readPosition = 0;
    ogg_sync_state _sync{};
    ogg_stream_state _stream{};
    theora_info _info{};
    theora_comment _comment{};
    theora_state _decoder{};
    int _headerCount = 0;
    bool _syncReady = false;
    bool _streamReady = false;
    bool _headersReady = false;
    bool _decoderReady = false;
    std::int64_t _lastFrame = -1;
    bool _tooLarge = false;
};
