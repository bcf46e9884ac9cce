// Paints the tanks' pictures into a work folder as PNG files, one per name:
//   cz_tank_art <work folder>
// The build turns each into the forms the program reads (cz_texture_forms).
#include "CanvasPng.h"
#include "Pictures.h"

#include <cstdio>
#include <filesystem>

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
    return TankArt::WritePictures(folder, pictures) ? 0 : 1;
}
