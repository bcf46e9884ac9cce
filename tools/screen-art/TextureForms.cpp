// Writes a rendered picture in the forms the program loads, at build time:
//   cz_texture_forms opaque <input.png> <stem>   -> <stem>.jpg and <stem>_b.jpg
//   cz_texture_forms alpha  <input.png> <stem>   -> <stem>.png, <stem>_pa.jpg (colour)
//                                                    and <stem>_pb.jpg (alpha as grey)
// More <input.png> <stem> pairs may follow the first.
// With compressed data on, the program reads a ".jpg" picture from its "_b"
// file and a ".png" one from its "_pa" and "_pb" pair; with it off, from the
// files as named. Both are written so either setting finds its files.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

constexpr int QUALITY = 92;
constexpr int RGBA_BYTES = 4;

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;
};

bool ReadPng(const std::string& file, Picture& picture)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
        return false;
    }
    picture.width = image.width;
    picture.height = image.height;
    return true;
}

bool WritePng(const std::string& file, const Picture& picture)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, picture.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}

// components 3 takes the colour of each pixel, 1 its alpha.
bool WriteJpeg(const std::string& file, const Picture& picture, int components)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror(file.c_str());
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, QUALITY, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(picture.width) * components);
    while (info.next_scanline < info.image_height) {
        const unsigned char* source = &picture.rgba[std::size_t(info.next_scanline) * picture.width * RGBA_BYTES];
        for (unsigned x = 0; x < picture.width; ++x) {
            const unsigned char* pixel = source + std::size_t(x) * RGBA_BYTES;
            if (components == 1)
                row[x] = pixel[3];
            else
                std::memcpy(&row[std::size_t(x) * 3], pixel, 3);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    bool written = std::fclose(out) == 0;
    if (!written)
        std::perror(file.c_str());
    return written;
}

bool WriteForms(const std::string& mode, const char* input, const std::string& stem)
{
    Picture picture;
    if (!ReadPng(input, picture))
        return false;
    if (mode == "opaque")
        return WriteJpeg(stem + ".jpg", picture, 3) && WriteJpeg(stem + "_b.jpg", picture, 3);
    return WritePng(stem + ".png", picture) && WriteJpeg(stem + "_pa.jpg", picture, 3) &&
           WriteJpeg(stem + "_pb.jpg", picture, 1);
}

} // namespace

// Several pictures in one call: a folder of them costs one start of the tool,
// not one each.
int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s opaque|alpha <input.png> <stem> [<input.png> <stem> ...]\n", argv[0]);
        return 2;
    }
    std::string mode = argv[1];
    if (mode != "opaque" && mode != "alpha") {
        std::fprintf(stderr, "%s: unknown form %s\n", argv[0], mode.c_str());
        return 1;
    }
    for (int i = 2; i < argc; i += 2)
        if (!WriteForms(mode, argv[i], argv[i + 1]))
            return 1;
    return 0;
}
