#pragma once

// The tank's fake perspective: a fish keeps an unprojected y (0 on the floor,
// maxY - 20 at the water surface) and is drawn between the floor line of its
// depth and the surface. The floor line runs from y 20 at the front (depth 1)
// to y 300 at the back (depth 0); the surface maxY is the same at every depth.
namespace DepthProjection {

constexpr float FRONT_FLOOR_Y = 20.0f;
constexpr float FLOOR_DEPTH_SPAN = 280.0f;

// The floor line of a depth fraction.
inline float Horizon(float depth) { return (1 - depth) * FLOOR_DEPTH_SPAN + FRONT_FLOOR_Y; }

// An unprojected y to the screen; horizon (when given) receives the floor line.
// A surface at or below the front floor leaves no room for a swimming area:
// every y then lies on the floor line.
inline float ProjectY(float y, float depth, float maxY, float* horizon = nullptr)
{
    float e = Horizon(depth);
    if (horizon)
        *horizon = e;
    float span = maxY - FRONT_FLOOR_Y;
    if (span == 0)
        return e;
    return e + y * (maxY - e) / span;
}

// A screen y back to the unprojected y of the depth. Where the floor line of
// the depth reaches the surface every y is drawn at one height, so no y can be
// told apart: the floor (0) answers.
inline float UnprojectY(float screenY, float depth, float maxY)
{
    float e = Horizon(depth);
    float height = maxY - e;
    if (height == 0)
        return 0;
    return (screenY - e) / height * (maxY - FRONT_FLOOR_Y);
}

} // namespace DepthProjection
