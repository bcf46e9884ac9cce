#pragma once
// Every picture the tanks use, painted by name into a canvas.
#include "Canvas.h"
#include "Picture.h"

#include <vector>

namespace TankArt {

// The look of one tank: its water (which is also its fog), floor and rocks.
struct TankLook {
    int id;
    Colour surface;
    Colour deep;
    Colour sand;
    Colour rock;
    Colour moss;
    int seed;
};

const TankLook& Look(int tank);

// Appends the tanks' water, floor, light and front pictures.
void AddBackgrounds(std::vector<Picture>& pictures);
// Appends the plant pictures shared by the backgrounds and the planted items.
void AddPlants(std::vector<Picture>& pictures);
// Appends the devices, the light, the caustic frames and the particle pictures.
void AddDevices(std::vector<Picture>& pictures);

// The number of caustic frames; the resource list declares the same count.
constexpr int CAUSTIC_FRAMES = 16;

} // namespace TankArt
