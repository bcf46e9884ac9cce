// Paints the tanks' pictures into a work folder as PNG files, one per name:
//   cz_tank_art <work folder>
// The build turns each into the forms the program reads (cz_texture_forms).
#include "Pictures.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace {

bool WritePng(const std::string& file, const TankArt::Canvas& canvas)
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <work folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<TankArt::Picture> pictures;
    TankArt::AddBackgrounds(pictures);
    TankArt::AddPlants(pictures);
    TankArt::AddDevices(pictures);
    bool ok = true;
    for (const TankArt::Picture& picture : pictures)
        ok = WritePng((folder / (picture.name + ".png")).string(), picture.paint()) && ok;
    return ok ? 0 : 1;
}
