#pragma once

// The part of a picture to draw, in the picture's own 0..1 coordinates: u at
// the first and second x edge, v at the first (y) and second (y + height) edge.
struct TextureWindow {
    float xStart;
    float xEnd;
    float yStart;
    float yEnd;

    static TextureWindow Whole() { return TextureWindow{0.0f, 1.0f, 0.0f, 1.0f}; }
};
