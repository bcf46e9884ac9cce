// libs: cz_media
// Decodes a generated 1024 x 1024 PNG and JPEG through the program's loader and
// through libpng and libjpeg alone, on the same files in the same run, and
// prints both times and the loader's overhead on top of the library.
#include "game/media/images/Image.h"
#include "game/media/images/ImageLoader.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 1024;
constexpr int RUNS = 15;
constexpr int JPEG_QUALITY = 90;

// A picture like the game's: smooth light and colour with some fine grain.
std::uint8_t Sample(int x, int y, int channel)
{
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(channel) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    int grain = int(h >> 28); // 0..15
    int smooth = (x * (channel + 1) / 5 + y * (3 - channel) / 7) % 240;
    return std::uint8_t(smooth + grain);
}

void WritePng(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, SIDE, SIDE, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(SIDE * 4);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x)
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = c == 3 ? png_byte(x < SIDE / 2 ? 255 : (x + y) % 256) : Sample(x, y, c);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void WriteJpeg(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = SIDE;
    cinfo.image_height = SIDE;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, JPEG_QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(SIDE * 3);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = Sample(x, y, c);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

std::vector<unsigned char> pixels(std::size_t(SIDE) * SIDE * 4);
std::vector<unsigned char*> rows(SIDE);

// libpng on its own: the file's RGBA rows straight into memory.
void DecodePngAlone(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        for (int y = 0; y < SIDE; ++y)
            rows[y] = pixels.data() + std::size_t(y) * SIDE * 4;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

// libjpeg on its own: its default red, green, blue rows.
void DecodeJpegAlone(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    for (int y = 0; y < SIDE; ++y)
        rows[y] = pixels.data() + std::size_t(y) * SIDE * 3;
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline, cinfo.output_height - cinfo.output_scanline);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
}

// The processor time of this thread, which other work on the machine disturbs less than the wall clock.
double Now()
{
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Best of several runs, the two decoders taking turns so both see the same machine.
void Compare(const char* format, const std::function<void()>& loader, const std::function<void()>& library)
{
    double best[2] = {1e30, 1e30};
    for (int run = 0; run < RUNS; ++run) {
        const std::function<void()>* order[2] = {&loader, &library};
        for (int i = 0; i < 2; ++i) {
            double start = Now();
            (*order[i])();
            best[i] = std::min(best[i], Now() - start);
        }
    }
    double overhead = (best[0] / best[1] - 1.0) * 100.0;
    std::printf(
        "%-5s 1024x1024  loader %7.2f ms  library alone %7.2f ms  ratio %.3f  overhead %+.1f%% (target < 20%%)\n",
        format, best[0] * 1e3, best[1] * 1e3, best[0] / best[1], overhead);
}

} // namespace

int main()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "cz-bench-pictures";
    std::filesystem::create_directories(folder);
    std::string png = (folder / "picture.png").string();
    std::string jpeg = (folder / "picture.jpg").string();
    WritePng(png);
    WriteJpeg(jpeg);

    Image image;
    Compare(
        "PNG", [&] { LoadImageFile(image, png); }, [&] { DecodePngAlone(png); });
    Compare(
        "JPEG", [&] { LoadImageFile(image, jpeg); }, [&] { DecodeJpegAlone(jpeg); });

    std::filesystem::remove_all(folder);
    return 0;
}
