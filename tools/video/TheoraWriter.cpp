/*
 * Turns RGB frames into a complete Ogg Theora file held in memory. EncodeOggTheora sets up the
 * encoder, writes the header packets, then passes the frames through one by one in order. For
 * each, Planes converts the pixels with RgbToYuv, pads them to the encoded size and averages the
 * chroma, and the resulting packets go through the Ogg stream into pages appended to the output
 * string. Headers must all be out before the first frame, and the last frame must be flagged so
 * that the stream is closed.
 */
#include "video/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>

namespace clipenc {

namespace {

// The program's conversion factors, which the encoder inverts.
constexpr double RED_FROM_V = 1.731;
constexpr double GREEN_FROM_V = 0.698;
constexpr double GREEN_FROM_U = 0.336;
constexpr double BLUE_FROM_U = 1.732;
constexpr int CENTRE = 128;
// Theora's encoded frame sides must be multiples of 16.
constexpr int BLOCK = 16;
// The top of the Theora encoder's quality scale, which starts at 0.
constexpr int BEST_QUALITY = 63;
constexpr int SERIAL_NUMBER = 0x5A17;

// Rounds before clamping, so 255.6 gives 255 and -3.2 gives 0.
int Byte(double value) { return std::min(255, std::max(0, int(std::lround(value)))); }

// The page only points into the stream's own memory, so its bytes are copied before the next call
// on that stream.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}

// Planes of the whole encoded frame; the picture stands at the layout's
// place, and its edge columns and rows repeat into the rest.
struct Planes {
    int width, height;
    int shiftX, shiftY; // chroma at 1 / 2^shift of the luma resolution
    std::vector<unsigned char> y, u, v;

    // The initialisers rely on the members' declared order: the shifts come before the planes
    // sized by them, and v takes its size from u. A 32x16 frame in 4:2:0 gets 16x8 chroma planes.
    Planes(const RgbFrame& frame, int frameWidth, int frameHeight, const ClipLayout& layout)
        : width(frameWidth), height(frameHeight), shiftX(layout.chroma == ClipLayout::CHROMA_444 ? 0 : 1),
          shiftY(layout.chroma == ClipLayout::CHROMA_420 ? 1 : 0), y(std::size_t(frameWidth) * frameHeight),
          u(std::size_t(frameWidth >> shiftX) * (frameHeight >> shiftY)), v(u.size())
    {
        std::vector<int> fullU(y.size()), fullV(y.size());
        for (int row = 0; row < frameHeight; ++row)
            for (int column = 0; column < frameWidth; ++column) {
                // Clamping does the padding: with left 4 and a width of 30, column 0 reads pixel 0
                // and column 40 reads pixel 29.
                int px = std::clamp(column - layout.left, 0, frame.width - 1);
                int py = std::clamp(row - layout.top, 0, frame.height - 1);
                const std::uint8_t* rgb = &frame.rgb[(std::size_t(py) * frame.width + px) * 3];
                int yy = 0, uu = 0, vv = 0;
                RgbToYuv(rgb[0], rgb[1], rgb[2], yy, uu, vv);
                std::size_t at = std::size_t(row) * frameWidth + column;
                y[at] = static_cast<unsigned char>(yy);
                fullU[at] = uu;
                fullV[at] = vv;
            }
        // Chroma is the mean of each block of luma pixels it stands for.
        const int blockWidth = 1 << shiftX, blockHeight = 1 << shiftY, count = blockWidth * blockHeight;
        for (int row = 0; row < (frameHeight >> shiftY); ++row)
            for (int column = 0; column < (frameWidth >> shiftX); ++column) {
                int su = 0, sv = 0;
                for (int dy = 0; dy < blockHeight; ++dy)
                    for (int dx = 0; dx < blockWidth; ++dx) {
                        std::size_t at = std::size_t(blockHeight * row + dy) * frameWidth + blockWidth * column + dx;
                        su += fullU[at];
                        sv += fullV[at];
                    }
                std::size_t at = std::size_t(row) * (frameWidth >> shiftX) + column;
                // Adding half the count rounds to nearest: a sum of 402 over four pixels gives
                // 101, not 100. In 4:4:4 the count is 1 and nothing changes.
                u[at] = static_cast<unsigned char>((su + count / 2) / count);
                v[at] = static_cast<unsigned char>((sv + count / 2) / count);
            }
    }

    // The buffer borrows these vectors, so this object must live until the encoder has taken the
    // frame. Rows have no gaps, hence stride equals width.
    void Fill(th_ycbcr_buffer buffer)
    {
        const int chromaWidth = width >> shiftX, chromaHeight = height >> shiftY;
        buffer[0] = th_img_plane{width, height, width, y.data()};
        buffer[1] = th_img_plane{chromaWidth, chromaHeight, chromaWidth, u.data()};
        buffer[2] = th_img_plane{chromaWidth, chromaHeight, chromaWidth, v.data()};
    }
};

th_pixel_fmt PixelFormat(ClipLayout::Chroma chroma)
{
    switch (chroma) {
    case ClipLayout::CHROMA_422: return TH_PF_422;
    case ClipLayout::CHROMA_444: return TH_PF_444;
    case ClipLayout::CHROMA_420: break;
    }
    return TH_PF_420;
}

} // namespace

// Pure red (255, 0, 0) gives a luma of 64.4 and so the bytes 64, 91, 238; any grey gives 128 for
// both U and V. The chroma is worked out from the unrounded luma, so its rounding error isn't
// carried over.
void RgbToYuv(int red, int green, int blue, int& y, int& u, int& v)
{
    // green = Y - GU (blue - Y) / BU - GV (red - Y) / RV, solved for Y.
    double gu = GREEN_FROM_U / BLUE_FROM_U, gv = GREEN_FROM_V / RED_FROM_V;
    double luma = (green + gu * blue + gv * red) / (1 + gu + gv);
    y = Byte(luma);
    u = Byte(CENTRE + (blue - luma) / BLUE_FROM_U);
    v = Byte(CENTRE + (red - luma) / RED_FROM_V);
}

std::string EncodeOggTheora(const std::vector<RgbFrame>& frames, int fpsNumerator, int fpsDenominator,
                            const ClipLayout& layout)
{
    if (frames.empty() || frames[0].width <= 0 || frames[0].height <= 0 || layout.left < 0 || layout.top < 0)
        return "";
    const int width = frames[0].width, height = frames[0].height;
    th_info info;
    th_info_init(&info);
    // Rounds up to whole blocks, offset included: 100 becomes 112, while 96 stays 96. This also
    // makes the halved chroma sizes exact.
    const int frameWidth = (layout.left + width + BLOCK - 1) / BLOCK * BLOCK;
    const int frameHeight = (layout.top + height + BLOCK - 1) / BLOCK * BLOCK;
    info.frame_width = std::uint32_t(frameWidth);
    info.frame_height = std::uint32_t(frameHeight);
    info.pic_width = std::uint32_t(width);
    info.pic_height = std::uint32_t(height);
    info.pic_x = std::uint32_t(layout.left);
    info.pic_y = std::uint32_t(layout.top);
    info.fps_numerator = std::uint32_t(fpsNumerator);
    info.fps_denominator = std::uint32_t(fpsDenominator);
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = PixelFormat(layout.chroma);
    // A bitrate of 0 lets the quality setting govern the encoding.
    info.target_bitrate = 0;
    info.quality = BEST_QUALITY;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (encoder == nullptr)
        return "";

    std::string out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, SERIAL_NUMBER);
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    // The first header alone on the first page, as readers look for it there.
    bool first = true;
    // Each call hands out one header packet until none is left; the encoder needs this done before
    // it takes a frame.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first)
            while (ogg_stream_flush(&stream, &page) > 0)
                AppendPage(out, page);
        first = false;
    }
    // Forces the remaining headers out, so that the first video packet begins a new page.
    while (ogg_stream_flush(&stream, &page) > 0)
        AppendPage(out, page);
    th_comment_clear(&comment);

    bool ok = true;
    for (std::size_t i = 0; i < frames.size() && ok; ++i) {
        // The pixel count is checked as well as the size, because Planes indexes the bytes without
        // checking. A mismatch leaves by break, not return, so the clean-up below still runs.
        if (frames[i].width != width || frames[i].height != height ||
            frames[i].rgb.size() != std::size_t(width) * std::size_t(height) * 3) {
            ok = false;
            break;
        }
        Planes planes(frames[i], frameWidth, frameHeight, layout);
        th_ycbcr_buffer buffer;
        planes.Fill(buffer);
        ok = th_encode_ycbcr_in(encoder, buffer) == 0;
        bool last = i + 1 == frames.size();
        // Packets are drained before the next frame goes in. The flag on the last frame marks the
        // end of the stream.
        while (ok && th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            // Gives only pages that are full enough; what is left over waits for the flush after
            // the loop.
            while (ogg_stream_pageout(&stream, &page) > 0)
                AppendPage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page) > 0)
        AppendPage(out, page);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    // After a failure the pages gathered so far are dropped, so a caller never gets a partial
    // clip.
    return ok ? out : "";
}

} // namespace clipenc
