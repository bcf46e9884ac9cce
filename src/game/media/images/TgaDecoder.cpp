/*
 * Turns a TGA file held in memory into 4-byte pixels. DecodeTga reads the header, turns away kinds
 * and sizes it does not take, steps over the identification text and the colour map, and lets a
 * TgaReader go through the pixel data once from front to back. The reader only points into the
 * caller's header, bytes and dest, so all of them must outlive it. Pixels go straight into dest,
 * which may be partly written when the data proves broken; width and height are set only on
 * success.
 */
#include "game/media/images/TgaDecoder.h"

#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"

#include <cstring>

namespace {

enum ImageType {
    COLOR_MAPPED = 1,
    TRUE_COLOR = 2,
    GREY = 3,
    RLE_COLOR_MAPPED = 9,
    RLE_TRUE_COLOR = 10,
    RLE_GREY = 11,
};
// Run-length types are the plain ones with this bit set.
constexpr int RLE_TYPE_BIT = 8;
constexpr int RUN_PACKET_BIT = 0x80;
constexpr int PACKET_COUNT_MASK = 0x7F;
// Descriptor bits telling where the first pixel of the file lies.
constexpr int RIGHT_TO_LEFT_BIT = 0x10;
constexpr int TOP_TO_BOTTOM_BIT = 0x20;
constexpr int TGA_DECODER_OPAQUE = 0xFF;

// Low byte first: the bytes 0x40, 0x01 give 0x40 + 0x100 = 320. The result lies between 0 and
// 65535.
int Word(const unsigned char* at) { return at[0] | (at[1] << 8); }

// Reads the pixel data in file order and puts each pixel where it belongs.
class TgaReader {
public:
    TgaReader(const TgaHeader& header, const unsigned char* data, std::size_t size, const unsigned char* palette,
              unsigned char* dest)
        : _header(header), _at(data), _end(data + size), _palette(palette), _dest(dest)
    {
    }

    // False when the data ends early or an index lies outside the colour map.
    bool Read()
    {
        const long total = long(_header.width) * _header.height;
        long pixel = 0;
        bool rle = (_header.imageType & RLE_TYPE_BIT) != 0;
        while (pixel < total) {
            long count = 1;
            bool run = false;
            if (rle) {
                if (_at == _end)
                    return false;
                int packet = *_at++;
                // The low seven bits hold the count less one: 0x85 is a run of 5 + 1 = 6 equal
                // pixels, 0x05 announces six separate ones.
                count = (packet & PACKET_COUNT_MASK) + 1;
                run = (packet & RUN_PACKET_BIT) != 0;
            }
            // A packet that reaches past the last pixel stops there.
            if (count > total - pixel)
                count = total - pixel;
            unsigned char bgra[4];
            for (long i = 0; i < count; ++i, ++pixel) {
                // A run reads its pixel once, at i == 0, and repeats it from bgra; other packets
                // read a new pixel each time. Without run-length encoding every pixel is its own
                // packet of one.
                if ((i == 0 || !run) && !Next(bgra))
                    return false;
                Put(pixel, bgra);
            }
        }
        return true;
    }

private:
    bool Next(unsigned char* bgra)
    {
        int bytes = _header.pixelDepth / 8;
        // Checked before the cursor moves, so _at never passes _end.
        if (_end - _at < bytes)
            return false;
        const unsigned char* source = _at;
        _at += bytes;
        if (_palette) {
            // File indices count from the map's origin: with origin 16, index 20 is entry 4, and
            // index 10 gives -6 and fails.
            int index = source[0] - _header.colorMapOrigin;
            if (index < 0 || index >= _header.colorMapLength)
                return false;
            // Inside the file's bytes, because DecodeTga has checked that colorMapLength entries
            // of this size are present.
            return Entry(_palette + index * (_header.colorMapEntrySize / 8), _header.colorMapEntrySize / 8, bgra);
        }
        if (bytes == 1) {
            bgra[0] = bgra[1] = bgra[2] = source[0];
            bgra[3] = TGA_DECODER_OPAQUE;
            return true;
        }
        return Entry(source, bytes, bgra);
    }

    // A 3-byte entry is blue, green, red; a 4-byte one has alpha after them.
    static bool Entry(const unsigned char* source, int bytes, unsigned char* bgra)
    {
        std::memcpy(bgra, source, 3);
        bgra[3] = bytes == 4 ? source[3] : TGA_DECODER_OPAQUE;
        return true;
    }

    // Rows in dest run from the bottom up, so a file stored top to bottom is mirrored: with height
    // 4, its first row lands in row 3. The divisions need a width of at least 1, which DecodeTga
    // ensures.
    void Put(long pixel, const unsigned char* bgra)
    {
        long row = pixel / _header.width;
        long column = pixel % _header.width;
        if (_header.descriptor & TOP_TO_BOTTOM_BIT)
            row = _header.height - 1 - row;
        if (_header.descriptor & RIGHT_TO_LEFT_BIT)
            column = _header.width - 1 - column;
        std::memcpy(_dest + (std::size_t(row) * std::size_t(_header.width) + std::size_t(column)) * 4, bgra, 4);
    }

    const TgaHeader& _header;
    const unsigned char* _at;
    const unsigned char* _end;
    const unsigned char* _palette;
    unsigned char* _dest;
};

// The kinds this reader knows: false, with the reason, for any other.
bool IsSupported(const TgaHeader& header, std::string& reason)
{
    // Next and Entry rely on this check: it leaves only pixels of 1, 3 or 4 bytes and map entries
    // of 3 or 4, so the division of bit sizes by 8 is exact and Entry can always copy three bytes.
    switch (header.imageType) {
    case COLOR_MAPPED:
    case RLE_COLOR_MAPPED:
        if (header.colorMapType != 1 || (header.colorMapEntrySize != 24 && header.colorMapEntrySize != 32) ||
            header.pixelDepth != 8) {
            reason = "Only 8-bit indices into 24 or 32 bit colour maps are supported.";
            return false;
        }
        return true;
    case TRUE_COLOR:
    case RLE_TRUE_COLOR:
        if (header.pixelDepth != 24 && header.pixelDepth != 32) {
            reason = "Unsupported image depth.";
            return false;
        }
        return true;
    case GREY:
    case RLE_GREY:
        if (header.pixelDepth != 8) {
            reason = "Unsupported image depth.";
            return false;
        }
        return true;
    default: reason = "Unsupported image type."; return false;
    }
}

} // namespace

bool TgaHeader::Read(const unsigned char* bytes, std::size_t size)
{
    if (size < SIZE)
        return false;
    idLength = bytes[0];
    colorMapType = bytes[1];
    imageType = bytes[2];
    colorMapOrigin = Word(bytes + 3);
    colorMapLength = Word(bytes + 5);
    colorMapEntrySize = bytes[7];
    width = Word(bytes + 12);
    height = Word(bytes + 14);
    pixelDepth = bytes[16];
    descriptor = bytes[17];
    return true;
}

void DecodeTga(const std::string& name, const unsigned char* bytes, std::size_t size, unsigned char* dest, int& width,
               int& height)
{
    TgaHeader header;
    if (!header.Read(bytes, size)) {
        REPORT_ERROR(name + " - file corrupted");
        return;
    }
    std::string reason;
    if (!IsSupported(header, reason)) {
        REPORT_ERROR(name + " - " + reason);
        return;
    }
    if (!(1 <= header.height && header.height <= ImageBuffer::MAX_ROWS)) {
        ASSERT_TEXT(false, "1 <= height && height <= MAX_ROWS, file " + name);
        return;
    }
    // Height is checked first, so the divisor is at least 1. Dividing bounds width * height by
    // MAX_SQUARE without forming the product.
    if (!(1 <= header.width && header.width <= ImageBuffer::MAX_SQUARE / header.height)) {
        ASSERT_TEXT(false, "1 <= width && width <= MAX_SQUARE / height, file " + name);
        return;
    }

    // The identification text, then the colour map, then the pixels.
    std::size_t at = TgaHeader::SIZE + std::size_t(header.idLength);
    // A true-colour or grey file may carry a map too; its bytes are counted so that they can be
    // skipped. Entry sizes round up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
    std::size_t mapBytes = header.colorMapType == 1
                               ? std::size_t(header.colorMapLength) * std::size_t((header.colorMapEntrySize + 7) / 8)
                               : 0;
    // The first test guards the second: size - at is unsigned and would wrap round if at were
    // larger.
    if (at > size || mapBytes > size - at) {
        REPORT_ERROR(name + " - file corrupted");
        return;
    }
    // Dropping the run-length bit makes 9 into 1, so both colour-mapped types match. A null
    // palette tells Next that a single byte is a grey level and not an index.
    const unsigned char* palette = (header.imageType & ~RLE_TYPE_BIT) == COLOR_MAPPED ? bytes + at : nullptr;
    at += mapBytes;
    TgaReader reader(header, bytes + at, size - at, palette, dest);
    if (!reader.Read()) {
        REPORT_ERROR(name + " - file corrupted");
        return;
    }
    width = header.width;
    height = header.height;
}
