#pragma once

// A place in the tank as the fish code keeps it: x and y in tank pixels (y grows
// upward) and z as an integer depth slot from 0 (back) to FishPoint::MAX_SLOT (front).
struct FishPoint {
    static constexpr int MAX_SLOT = 280;

    float x = 0;
    float y = 0;
    int z = 0;

    FishPoint() = default;
    FishPoint(float x, float y, int z) : x(x), y(y), z(z) {}

    // The depth fraction 0..1 that drawing and sorting use.
    float Depth() const { return static_cast<float>(z) / MAX_SLOT; }

    bool operator==(const FishPoint& a) const { return x == a.x && y == a.y && z == a.z; }
    bool operator!=(const FishPoint& a) const { return !(*this == a); }
};
