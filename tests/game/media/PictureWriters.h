#pragma once
// Writes test pictures with the reference encoders, so that what the program
// decodes can be compared with the values the files were made from.
#include "game/media/PngWriter.h"

#include <cstdio>
#include <jpeglib.h>
// The JPEG library's TRUE and FALSE macros would rewrite the platform layers'
// constants of the same names in every file that includes this one later.
#ifdef TRUE
#undef TRUE
#endif
#ifdef FALSE
#undef FALSE
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// A picture's expected pixels: blue, green, red, alpha, bottom row first, as
// the program keeps them.
using Bgra = std::vector<std::uint8_t>;

// components 1 (grey) or 3 (red, green, blue); samples top row first.
inline void WriteJpeg(const std::string& path, int width, int height, int components,
                      const std::vector<std::uint8_t>& samples, bool progressive = false, int quality = 100)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, boolean(1));
    // Full chroma resolution, so the only error is the quantisation's.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, boolean(1));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + std::size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// An uncompressed or run-length TGA file image from the given header fields and data.
inline std::string TgaBytes(int imageType, int width, int height, int depth, int descriptor, const std::string& data,
                            const std::string& colorMap = "", int mapEntrySize = 0)
{
    std::string h(18, '\0');
    h[1] = char(colorMap.empty() ? 0 : 1);
    h[2] = char(imageType);
    int entries = mapEntrySize ? int(colorMap.size()) / (mapEntrySize / 8) : 0;
    h[5] = char(entries & 0xFF);
    h[6] = char(entries >> 8);
    h[7] = char(mapEntrySize);
    h[12] = char(width & 0xFF);
    h[13] = char(width >> 8);
    h[14] = char(height & 0xFF);
    h[15] = char(height >> 8);
    h[16] = char(depth);
    h[17] = char(descriptor);
    return h + colorMap + data;
}

} // namespace pictures
