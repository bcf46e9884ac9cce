/*
 * Decodes the Theora video of an Ogg file held in memory. Start reads the headers, refuses
 * pictures that are too large, sets up the decoder and queues the video's packets up to its last
 * page. DecodeTo then takes packets from that queue until the wanted frame is reached, and
 * GetPlanes exposes the decoded picture. Decoding runs forward only, so going back takes another
 * Start.
 */
#include "game/media/video/TheoraStream.h"

#include "game/core/failure/Assert.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t FEED_BYTES = 8192;
constexpr int MIN_DEVICE_SIDE = 4;
constexpr int MAX_DEVICE_SIDE = 4096;
constexpr std::size_t THEORA_STREAM_PIXEL_BYTES = 4;

} // namespace

TheoraStream::TheoraStream() = default;

TheoraStream::~TheoraStream() { Clear(); }

// The flags record which library states were set up, so this also works on a stream whose Start
// failed halfway, and a repeated call releases nothing twice. The decoder goes before the info it
// was initialised with.
void TheoraStream::Clear()
{
    if (_streamReady)
        ogg_stream_clear(&_stream);
    if (_decoderReady)
        theora_clear(&_decoder);
    if (_headersReady) {
        theora_info_clear(&_info);
        theora_comment_clear(&_comment);
    }
    if (_syncReady)
        ogg_sync_clear(&_sync);
    _streamReady = _decoderReady = _headersReady = _syncReady = false;
    _headerCount = 0;
    _lastFrame = -1;
    _readPosition = 0;
}

// Hands the next block of the file to the Ogg reader: 20,000 bytes go in as 8192, 8192 and 3616.
// False means the end of the data or no buffer to copy into.
bool TheoraStream::Feed()
{
    std::size_t size = _bytes->size();
    // Signed arithmetic makes a position past the end negative instead of a huge unsigned count.
    long long rest = static_cast<long long>(size) - static_cast<long long>(_readPosition);
    if (rest <= 0) {
        ASSERT(rest == 0);
        return false;
    }
    std::size_t count = std::min(FEED_BYTES, std::size_t(rest));
    char* buffer = ogg_sync_buffer(&_sync, long(FEED_BYTES));
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, _bytes->data() + _readPosition, count);
    ogg_sync_wrote(&_sync, long(count));
    _readPosition += count;
    return true;
}

// The page found points into the reader's own buffer, so it must be used before the next call.
bool TheoraStream::NextPage(ogg_page& page)
{
    for (;;) {
        int got = ogg_sync_pageout(&_sync, &page);
        if (got > 0)
            return true;
        // A negative answer skipped bytes that were no page: look on.
        if (got == 0 && !Feed())
            return false;
    }
}

// Picks the smallest power of two from 4 to 4096 that holds the side: 3 gives 4, 320 gives 512,
// and 5000 gives 0 for no fit.
int TheoraStream::DeviceSide(int side)
{
    for (int device = MIN_DEVICE_SIDE; device <= MAX_DEVICE_SIDE; device *= 2)
        if (device >= side)
            return device;
    return 0;
}

bool TheoraStream::Start(const std::vector<char>& bytes, std::size_t maxPictureBytes)
{
    Clear();
    _tooLarge = false;
    // Held by pointer, not copied, so the vector must stay alive and unchanged while Feed reads
    // from it.
    _bytes = &bytes;
    ogg_sync_init(&_sync);
    _syncReady = true;
    theora_comment_init(&_comment);
    theora_info_init(&_info);
    _headersReady = true;
    // The offset is tested before it is subtracted, as these fields are unsigned and the
    // difference would otherwise wrap round.
    if (!ReadHeaders() || _info.offset_x > _info.width || _info.frame_width > _info.width - _info.offset_x ||
        _info.offset_y > _info.height || _info.frame_height > _info.height - _info.offset_y)
        return false;
    // The encoded frame holds the picture and is what the decoder allocates.
    int deviceWidth = DeviceSide(GetWidth()), deviceHeight = DeviceSide(GetHeight());
    // Set once the headers have proved readable, which tells an oversized video from a broken one.
    // Sides of 640 and 480 need 1024 * 512 * 4 = 2,097,152 bytes.
    _tooLarge = _info.width > std::uint32_t(MAX_DEVICE_SIDE) || _info.height > std::uint32_t(MAX_DEVICE_SIDE) ||
                deviceWidth == 0 || deviceHeight == 0 ||
                std::size_t(deviceWidth) * std::size_t(deviceHeight) * THEORA_STREAM_PIXEL_BYTES > maxPictureBytes;
    if (_tooLarge)
        return false;
    // Needs the complete headers, and must precede QueuePackets, which uses the decoder to turn a
    // page position into a frame number.
    theora_decode_init(&_decoder, &_info);
    _decoderReady = true;
    return QueuePackets();
}

bool TheoraStream::ReadHeaders()
{
    ogg_page page;
    ogg_packet packet;
    while (_headerCount < HEADER_PACKETS) {
        if (!NextPage(page))
            return false;
        if (ogg_page_bos(&page)) {
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&page));
            ogg_stream_pagein(&candidate, &page);
            if (ogg_stream_packetout(&candidate, &packet) != 1) {
                ogg_stream_clear(&candidate);
                return false;
            }
            // The first stream whose first packet is a Theora header is the
            // video; sound and other streams are passed over.
            if (!_streamReady && theora_decode_header(&_info, &_comment, &packet) >= 0) {
                // The struct copy takes over the candidate's buffers, so the candidate must not be
                // cleared on this path.
                _stream = candidate;
                _streamReady = true;
                _headerCount = 1;
            } else {
                ogg_stream_clear(&candidate);
            }
            continue;
        }
        // Pages before the video's first page have no stream to go into.
        if (!_streamReady)
            continue;
        ogg_stream_pagein(&_stream, &page);
        // Stopping at the last header leaves any frame packets from the same page queued for
        // DecodeTo.
        while (_headerCount < HEADER_PACKETS) {
            int got = ogg_stream_packetout(&_stream, &packet);
            // The header continues on a later page.
            if (got == 0)
                break;
            if (got < 0 || theora_decode_header(&_info, &_comment, &packet) < 0)
                return false;
            ++_headerCount;
        }
    }
    return true;
}

// Queues the packets of the whole video without decoding them, and learns the last frame's number
// from the page marked as the end. Data that runs out before that page counts as a failure.
bool TheoraStream::QueuePackets()
{
    ogg_page page;
    while (NextPage(page)) {
        // Pages of sound and other streams carry another serial number.
        if (ogg_page_serialno(&page) != _stream.serialno)
            continue;
        ogg_stream_pagein(&_stream, &page);
        if (ogg_page_eos(&page)) {
            _lastFrame = theora_granule_frame(&_decoder, ogg_page_granulepos(&page));
            // A video without a frame has nothing to show.
            return _lastFrame >= 0;
        }
    }
    return false;
}

std::int64_t TheoraStream::GetDecodedFrame()
{
    if (!_decoderReady)
        return -1;
    return theora_granule_frame(&_decoder, _decoder.granulepos);
}

// The wanted frame is met by equality, so asking for one already passed uses up the remaining
// packets and returns false. Asking for the current frame decodes nothing.
bool TheoraStream::DecodeTo(std::int64_t frame)
{
    if (!_decoderReady)
        return false;
    ogg_packet packet;
    while (GetDecodedFrame() != frame) {
        int got = ogg_stream_packetout(&_stream, &packet);
        if (got == 0)
            return false;
        // A hole in the packets: the next one follows it.
        if (got < 0)
            continue;
        // Other results do not stop the loop; the frame number decides when it is done.
        if (theora_decode_packetin(&_decoder, &packet) == OC_BADPACKET)
            return false;
    }
    return true;
}

// The planes point into the decoder's memory and hold until the next packet is decoded. The two
// chroma shifts come out as 1 and 1 for 4:2:0, 1 and 0 for 4:2:2, and 0 and 0 for 4:4:4.
bool TheoraStream::GetPlanes(YuvTables::Planes& planes)
{
    yuv_buffer picture{};
    if (!_decoderReady || theora_decode_YUVout(&_decoder, &picture) != 0)
        return false;
    // The chroma planes' size tells 4:2:0, 4:2:2 and 4:4:4 apart.
    planes = YuvTables::Planes{picture.y,
                               picture.u,
                               picture.v,
                               picture.y_width,
                               picture.y_height,
                               picture.y_stride,
                               picture.uv_stride,
                               picture.uv_width < picture.y_width ? 1 : 0,
                               picture.uv_height < picture.y_height ? 1 : 0,
                               int(_info.offset_x),
                               int(_info.offset_y)};
    return true;
}
