#pragma once
// Writes test PNG pictures with the reference encoder alone, for tests that
// must not see the JPEG library's macros.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pictures {

struct PngSpec {
    int width;
    int height;
    int colorType; // PNG_COLOR_TYPE_...
    int bitDepth;  // 1..16
    bool interlaced;
    // Samples row by row, top row first, one value per channel (0..2^depth-1),
    // or palette indices.
    std::vector<int> samples;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha; // tRNS of a palette picture
    int transparentGrey = -1;           // tRNS of a grey picture
};

inline void WritePng(const std::string& path, const PngSpec& spec)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.transparentGrey >= 0) {
        png_color_16 grey{};
        grey.gray = png_uint_16(spec.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    if (spec.bitDepth < 8)
        png_set_packing(png);
    if (spec.bitDepth == 16)
        png_set_swap(png); // rows below are built little-endian
    int channels = png_get_channels(png, info);
    std::size_t rowSamples = std::size_t(spec.width) * channels;
    std::size_t sampleBytes = spec.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(spec.height, std::vector<png_byte>(rowSamples * sampleBytes));
    for (int y = 0; y < spec.height; ++y)
        for (std::size_t i = 0; i < rowSamples; ++i) {
            int v = spec.samples[y * rowSamples + i];
            rows[y][i * sampleBytes] = png_byte(v & 0xFF);
            if (sampleBytes == 2)
                rows[y][i * 2 + 1] = png_byte(v >> 8);
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// An 8-bit RGB picture of 0xRRGGBB words, its rows taken bottom row first
// (as a frame lies in memory), written at zlib's fastest level: for large
// pictures written often, where a PngSpec's one int a sample costs too much.
inline void WriteRgbPngBottomUp(const std::string& path, int width, int height, const std::uint32_t* words)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    constexpr std::size_t CHANNELS = 3;
    std::vector<png_byte> row(std::size_t(width) * CHANNELS);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* pixel = words + std::size_t(y) * std::size_t(width);
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            row[x * CHANNELS] = png_byte(pixel[x] >> 16);
            row[x * CHANNELS + 1] = png_byte(pixel[x] >> 8);
            row[x * CHANNELS + 2] = png_byte(pixel[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

} // namespace pictures
