#pragma once
// The plain shapes the game's panels, buttons and faces are painted from.
#include "tank-art/Canvas.h"

#include <algorithm>

namespace TankArt {

// A rectangle with rounded corners: fill(x, y, edge, p) paints each texel
// inside it, edge being how far the texel's centre lies from the nearest side.
template <class Fill>
Canvas RoundedRectangle(int width, int height, int corner, Fill fill)
{
    Canvas c(width, height);
    c.Each([=](int x, int y, Colour& p) {
        float cx = std::min(float(x) + 0.5f, float(width) - float(x) - 0.5f);
        float cy = std::min(float(y) + 0.5f, float(height) - float(y) - 0.5f);
        if (cx < float(corner) && cy < float(corner)) {
            float dx = float(corner) - cx, dy = float(corner) - cy;
            if (dx * dx + dy * dy > float(corner * corner))
                return;
        }
        fill(x, y, std::min(cx, cy), p);
    });
    return c;
}

// A rectangle with rounded corners, shaded from top to bottom, with a light rim.
inline Canvas Box(int width, int height, int corner, unsigned top, unsigned bottom, float alpha = 1,
                  unsigned rim = 0xFFFFFF)
{
    constexpr float RIM_WIDTH = 2;
    return RoundedRectangle(width, height, corner, [=](int, int y, float edge, Colour& p) {
        p = Mix(Rgb(top, alpha), Rgb(bottom, alpha), float(y) / float(height));
        if (edge < RIM_WIDTH)
            p = Mix(p, Rgb(rim, alpha), 0.5f);
    });
}

// A filled circle as wide as the picture.
inline Canvas Disc(int size, unsigned colour, float alpha = 1)
{
    Canvas c(size, size);
    c.Stamp(float(size) / 2, float(size) / 2, float(size) / 2 - 0.5f, Rgb(colour, alpha), 0.1f);
    return c;
}

} // namespace TankArt
