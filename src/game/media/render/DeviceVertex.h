#pragma once
#include <cstdint>

// The one vertex of all 2D drawing: position, diffuse colour as 0xAARRGGBB,
// one pair of texture coordinates (the device's vertex format 0x142).
struct DeviceVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};

static_assert(sizeof(DeviceVertex) == 24, "the device reads 24-byte vertices");
