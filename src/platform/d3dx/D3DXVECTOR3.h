/*
 * Gives the device's three-float vector constructors, the default one making it zero.
 */
#pragma once
#include "platform/d3d8/D3d8Types.h"

namespace d3dx {

struct D3DXVECTOR3 : d3d8::D3DVECTOR {
    D3DXVECTOR3() : d3d8::D3DVECTOR{0.0f, 0.0f, 0.0f} {}
    D3DXVECTOR3(float x, float y, float z) : d3d8::D3DVECTOR{x, y, z} {}
};

} // namespace d3dx
