// Turns a PNG picture into a JPEG one at build time (the launcher's loading
// picture is drawn as SVG, rendered to PNG, and shipped as JPEG).
//   cz_png_to_jpeg <input.png> <output.jpg> [quality]
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int DEFAULT_QUALITY = 90;
constexpr int RGB_BYTES = 3;

} // namespace

// The whole PNG is decoded before the output is opened, so an unreadable input leaves an existing
// JPEG untouched.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <input.png> <output.jpg> [quality]\n", argv[0]);
        return 2;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    // Must precede the sizing below, since PNG_IMAGE_SIZE depends on the format; transparent
    // pixels blend onto the zeroed buffer, that is, onto black.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress; the standard one ends the
    // process on a fatal error.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, out);
    jpeg.image_width = image.width;
    jpeg.image_height = image.height;
    jpeg.input_components = RGB_BYTES;
    jpeg.in_color_space = JCS_RGB;
    // Reads in_color_space, so it follows that, and resets the quality, so it precedes
    // jpeg_set_quality.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, argc > 3 ? std::atoi(argv[3]) : DEFAULT_QUALITY, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        // Rows are packed without padding: at width 100, row 2 starts at byte 600.
        // jpeg_write_scanlines advances next_scanline.
        JSAMPROW row = &pixels[std::size_t(jpeg.next_scanline) * image.width * RGB_BYTES];
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // Closing flushes buffered bytes, so a failure here also counts.
    return std::fclose(out) == 0 ? 0 : 1;
}
