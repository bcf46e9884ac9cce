#include "game/media/images/JpegDecoder.h"

#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors and warnings here; both jump back to the decode,
// which releases the decompressor and the file before the program reports.
struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The largest picture is 8 MiB of pixels; progressive files keep their
// coefficients too. Anything asking for more is not one of ours.
constexpr long MAX_DECODER_MEMORY = 64L * 1024 * 1024;

// Warnings at this level are libjpeg's "corrupt data" warnings.
constexpr int CORRUPT_DATA_WARNING = -1;

JSAMPROW jpegRows[ImageBuffer::MAX_ROWS];

enum class Outcome { DECODED, CORRUPTED, TOO_MANY_ROWS, TOO_WIDE, BAD_COMPONENTS };

// The end-of-image marker fed to libjpeg when a packed member ends too early.
const JOCTET FAKE_END_OF_IMAGE[] = {0xFF, JPEG_EOI};

void MemoryInitSource(j_decompress_ptr) {}

// The member ended before its end-of-image marker: say so (libjpeg calls that
// corrupt data) and end the picture there, never reading bytes beyond it.
boolean MemoryFillInput(j_decompress_ptr cinfo)
{
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = FAKE_END_OF_IMAGE;
    cinfo->src->bytes_in_buffer = sizeof FAKE_END_OF_IMAGE;
    return TRUE;
}

void MemorySkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    if (std::size_t(count) > source->bytes_in_buffer) {
        MemoryFillInput(cinfo);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= std::size_t(count);
}

// A libjpeg source over a packed member's bytes.
void SetMemorySource(j_decompress_ptr cinfo, const unsigned char* data, std::size_t size)
{
    if (!cinfo->src)
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    jpeg_source_mgr* source = cinfo->src;
    source->init_source = MemoryInitSource;
    source->term_source = MemoryInitSource;
    source->fill_input_buffer = MemoryFillInput;
    source->skip_input_data = MemorySkipInput;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
}

void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1); }

void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level == CORRUPT_DATA_WARNING)
        std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Holds nothing that needs destruction: libjpeg may jump out of any call below.
Outcome RunDecode(jpeg_decompress_struct* cinfo, JpegErrorManager* errors, const PictureSource* source,
                  JpegOutput output, unsigned char* dest, JpegPicture* picture)
{
    if (setjmp(errors->jump))
        return Outcome::CORRUPTED;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = MAX_DECODER_MEMORY;
    if (source->file)
        jpeg_stdio_src(cinfo, source->file);
    else
        SetMemorySource(cinfo, source->bytes, source->size);
    jpeg_read_header(cinfo, TRUE);
    if (output == JpegOutput::BGRA)
        cinfo->out_color_space = JCS_EXT_BGRA;

    if (!dest) {
        // The size without decoding: progressive files would be read whole.
        jpeg_calc_output_dimensions(cinfo);
        picture->width = int(cinfo->output_width);
        picture->height = int(cinfo->output_height);
        picture->components = cinfo->output_components;
        return Outcome::DECODED;
    }
    int height = int(cinfo->image_height);
    int width = int(cinfo->image_width);
    // Checked before libjpeg allocates for the picture.
    if (!(1 <= height && height <= ImageBuffer::MAX_ROWS))
        return Outcome::TOO_MANY_ROWS;
    if (!(1 <= width && width <= ImageBuffer::MAX_SQUARE / height))
        return Outcome::TOO_WIDE;

    jpeg_start_decompress(cinfo);
    picture->width = int(cinfo->output_width);
    picture->height = int(cinfo->output_height);
    picture->components = cinfo->output_components;
    if (!(1 <= picture->components && picture->components <= 4))
        return Outcome::BAD_COMPONENTS;

    std::size_t rowBytes = std::size_t(picture->width) * std::size_t(picture->components);
    for (int k = 0; k < picture->height; ++k)
        jpegRows[k] = dest + std::size_t(picture->height - 1 - k) * rowBytes;
    while (cinfo->output_scanline < cinfo->output_height)
        jpeg_read_scanlines(cinfo, jpegRows + cinfo->output_scanline, cinfo->output_height - cinfo->output_scanline);
    return Outcome::DECODED;
}

} // namespace

void DecodeJpeg(const std::string& name, const PictureSource& source, JpegOutput output, unsigned char* dest,
                JpegPicture& picture)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.emit_message = JpegEmitMessage;

    Outcome outcome = RunDecode(&cinfo, &errors, &source, output, dest, &picture);
    jpeg_destroy_decompress(&cinfo);

    switch (outcome) {
    case Outcome::DECODED: break;
    case Outcome::CORRUPTED: REPORT_ERROR(name + " - file corrupted"); break;
    case Outcome::TOO_MANY_ROWS:
        ASSERT_TEXT(false, std::string("1 <= height && height <= MAX_ROWS, file ") + name);
        break;
    case Outcome::TOO_WIDE:
        ASSERT_TEXT(false, std::string("1 <= width && width <= MAX_SQUARE / height, file ") + name);
        break;
    case Outcome::BAD_COMPONENTS:
        ASSERT_TEXT(false, std::string("1 <= components && components <= 4, file ") + name);
        break;
    }
}

void DecodeJpegFile(const std::string& filename, JpegOutput output, unsigned char* dest, JpegPicture& picture)
{
    ASSERT(dest != NULL);
    ASSERT_TEXT(std::strlen(filename.c_str()) == filename.length(), "filename == filename.c_str()");
    PictureSource source = PictureSource::Open(filename);
    if (!source.IsOpen())
        REPORT_ERROR(source.OpenFailure(filename));
    DecodeJpeg(filename, source, output, dest, picture);
    ASSERT_TEXT(source.Close(), "fclose(f) == 0");
}
