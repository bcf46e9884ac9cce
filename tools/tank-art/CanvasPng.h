#pragma once
// Writes a painted canvas as an RGBA PNG file; every painter of the build's
// pictures saves through this. Apart from Canvas.h so that only the painters'
// main files see libpng.
#include "Canvas.h"
#include "Picture.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace TankArt {

// False, with the file and libpng's reason on standard error, when it fails.
inline bool WritePng(const std::string& file, const Canvas& canvas)
{
    std::vector<unsigned char> bytes = canvas.Bytes();
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}

// Paints each picture into FOLDER/<name>.png; false when any could not be
// written (all the others are still written).
inline bool WritePictures(const std::filesystem::path& folder, const std::vector<Picture>& pictures)
{
    bool ok = true;
    for (const Picture& picture : pictures)
        ok = WritePng((folder / (picture.name + ".png")).string(), picture.paint()) && ok;
    return ok;
}

} // namespace TankArt
