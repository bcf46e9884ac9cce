/*
 * Turns interleaved float samples into an Ogg Vorbis stream held in memory, and writes such byte
 * strings to disk. Samples pass through libvorbis in blocks and come out as packets, which libogg
 * gathers into pages appended to one string. The three header packets must enter the stream before
 * any audio. An empty result means the encoder refused the settings, so callers test for it before
 * writing.
 */
#include "sound/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <fstream>

namespace soundgen {

namespace {

// Frames handed to the encoder at a time.
constexpr long BLOCK_FRAMES = 1024;

// The page only points into the stream's own memory, so its bytes are copied before the next
// libogg call.
void Append(std::string& bytes, const ogg_page& page)
{
    bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

} // namespace

std::string EncodeOggVorbis(const std::vector<float>& interleaved, int channels, long rate, float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return std::string();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "corvale-zintra sound generator");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string bytes;
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(bytes, page);

    // Counts whole frames: 5000 stereo floats make 2500, taken as 1024, 1024 and 452.
    long frames = static_cast<long>(interleaved.size()) / channels;
    for (long at = 0;; at += BLOCK_FRAMES) {
        long count = frames - at < BLOCK_FRAMES ? frames - at : BLOCK_FRAMES;
        if (count <= 0) {
            // Zero samples tells libvorbis the input is over; without it the last packet would not
            // carry the end-of-stream mark.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // The encoder wants one array per channel, so the interleaved samples are split here.
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        bool ended = false;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            // One block of input may yield no packet or several, hence the nested draining loops.
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(bytes, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        if (count <= 0 || ended)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(bytes, page);

    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in error, so this returns false.
    return static_cast<bool>(out);
}

} // namespace soundgen
