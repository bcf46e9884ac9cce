#pragma once
// A picture the build paints: its file name (without ".png") and its painter.
#include "Canvas.h"

#include <functional>
#include <string>

namespace TankArt {

struct Picture {
    std::string name;
    std::function<Canvas()> paint;
};

} // namespace TankArt
