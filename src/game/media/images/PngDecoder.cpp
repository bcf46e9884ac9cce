#include "game/media/images/PngDecoder.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/media/images/ImageBuffer.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr double SCREEN_GAMMA = 2.2;
// The file gamma of pictures without a gAMA chunk: together with the screen
// gamma it leaves their values as they are.
constexpr double DEFAULT_FILE_GAMMA = 0.45455;
constexpr int OPAQUE = 0xFF;

png_bytep pngRows[ImageBuffer::MAX_ROWS];

enum class PngDecoderOutcome { DECODED, CORRUPTED, TOO_MANY_ROWS, TOO_WIDE, WRONG_ROW_SIZE };

// libpng must not get control back after an error: jump to the decode, which
// releases the structures and the file before the program reports.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings (an unusual colour profile, a damaged text chunk) leave the pixels
// right; the log keeps them with the file's name.
void PngWarning(png_structp png, png_const_charp message)
{
    const std::string* name = static_cast<const std::string*>(png_get_error_ptr(png));
    LogLine(*name + " - " + message);
}

// A packed member's bytes as libpng reads them.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

// Reading past the member's end is a libpng error.
void ReadMemory(png_structp png, png_bytep destination, png_size_t length)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->position > reader->size || length > reader->size - reader->position)
        png_error(png, "read past the end of the picture");
    std::memcpy(destination, reader->data + reader->position, length);
    reader->position += length;
}

// Reading starts after the signature, which the caller has checked.
void SetSource(png_structp png, PictureSource& source, MemoryReader& reader)
{
    if (source.file) {
        png_init_io(png, source.file);
    } else {
        // A member shorter than a signature (the size query reads on) starts at its end.
        reader = MemoryReader{source.bytes, source.size, std::min(source.size, SIGNATURE_BYTES)};
        png_set_read_fn(png, &reader, ReadMemory);
    }
    png_set_sig_bytes(png, int(SIGNATURE_BYTES));
}

// Every colour type becomes 8-bit blue, green, red, alpha.
void SetTransformations(png_structp png, png_infop info, int bitDepth, int colorType)
{
    if (bitDepth == 16)
        png_set_strip_16(png);
    if ((colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) || (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8))
        png_set_expand(png);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Grey and palette pictures have no alpha either unless tRNS gives one.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, OPAQUE, PNG_FILLER_AFTER);
    // Palette entries are red, green, blue too.
    png_set_bgr(png);
    double fileGamma = DEFAULT_FILE_GAMMA;
    if (!png_get_gAMA(png, info, &fileGamma))
        fileGamma = DEFAULT_FILE_GAMMA;
    png_set_gamma(png, SCREEN_GAMMA, fileGamma);
    png_set_interlace_handling(png);
}

// Holds nothing that needs destruction: libpng may jump out of any call below.
PngDecoderOutcome RunDecode(png_structp png, png_infop info, PictureSource* source, MemoryReader* reader,
                            unsigned char* dest, int* width, int* height)
{
    if (setjmp(png_jmpbuf(png)))
        return PngDecoderOutcome::CORRUPTED;
    SetSource(png, *source, *reader);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, NULL, NULL, NULL);
    *width = int(w);
    *height = int(h);
    if (!dest)
        return PngDecoderOutcome::DECODED;
    if (!(1 <= h && h <= png_uint_32(ImageBuffer::MAX_ROWS)))
        return PngDecoderOutcome::TOO_MANY_ROWS;
    if (!(1 <= w && w <= png_uint_32(ImageBuffer::MAX_SQUARE) / h))
        return PngDecoderOutcome::TOO_WIDE;

    SetTransformations(png, info, bitDepth, colorType);
    png_read_update_info(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != std::size_t(w) * 4)
        return PngDecoderOutcome::WRONG_ROW_SIZE;
    for (png_uint_32 k = 0; k < h; ++k)
        pngRows[k] = dest + std::size_t(h - 1 - k) * rowBytes;
    png_read_image(png, pngRows);
    return PngDecoderOutcome::DECODED;
}

bool HasSignature(PictureSource& source)
{
    png_byte signature[SIGNATURE_BYTES];
    if (source.file) {
        if (std::fread(signature, 1, SIGNATURE_BYTES, source.file) != SIGNATURE_BYTES)
            return false;
    } else {
        if (source.size < SIGNATURE_BYTES)
            return false;
        std::memcpy(signature, source.bytes, SIGNATURE_BYTES);
    }
    return png_sig_cmp(signature, 0, SIGNATURE_BYTES) == 0;
}

// Runs the decode between the creation and the release of libpng's structures.
// False when the structures could not be made (reported when report is set).
bool Run(const std::string& name, PictureSource& source, unsigned char* dest, int& width, int& height,
         PngDecoderOutcome& outcome, bool report)
{
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&name), PngError, PngWarning);
    if (!png) {
        if (report)
            REPORT_ERROR(name + " - cannot create structure for reading");
        else
            GetLog().WriteError("Can't load texture " + name + ". Error while allocating memory for reading data.");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, NULL, NULL);
        if (report)
            REPORT_ERROR(name + " - cannot create info struct");
        else
            GetLog().WriteError("Can't load texture " + name + ". Error while reading texture info.");
        return false;
    }
    MemoryReader reader{};
    outcome = RunDecode(png, info, &source, &reader, dest, &width, &height);
    png_destroy_read_struct(&png, &info, NULL);
    return true;
}

} // namespace

void DecodePng(const std::string& name, PictureSource& source, unsigned char* dest, int& width, int& height)
{
    if (!HasSignature(source)) {
        REPORT_ERROR(name + " - invalid png signature");
        return;
    }
    PngDecoderOutcome outcome = PngDecoderOutcome::CORRUPTED;
    if (!Run(name, source, dest, width, height, outcome, true))
        return;
    switch (outcome) {
    case PngDecoderOutcome::DECODED: break;
    case PngDecoderOutcome::CORRUPTED: REPORT_ERROR(name + " - file corrupted"); break;
    case PngDecoderOutcome::TOO_MANY_ROWS: ASSERT_TEXT(false, "1 <= height && height <= MAX_ROWS, file " + name); break;
    case PngDecoderOutcome::TOO_WIDE:
        ASSERT_TEXT(false, "1 <= width && width <= MAX_SQUARE / height, file " + name);
        break;
    case PngDecoderOutcome::WRONG_ROW_SIZE: ASSERT_TEXT(false, "row_bytes == width * 4, file " + name); break;
    }
}

bool ReadPngHeader(const std::string& name, PictureSource& source, int& width, int& height)
{
    if (!HasSignature(source))
        GetLog().WriteError("Can't load texture " + name + ". Error while opening file.");
    PngDecoderOutcome outcome = PngDecoderOutcome::CORRUPTED;
    return Run(name, source, nullptr, width, height, outcome, false) && outcome == PngDecoderOutcome::DECODED;
}
