#pragma once
#include "platform/d3d8/D3d8Types.h"

namespace d3dx {

// A 4x4 matrix in the device's layout: row vectors, translation in the fourth row.
struct D3DXMATRIX : d3d8::D3DMATRIX {
    D3DXMATRIX() : d3d8::D3DMATRIX{} {}
    explicit D3DXMATRIX(const d3d8::D3DMATRIX& m) : d3d8::D3DMATRIX(m) {}
    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
};

} // namespace d3dx
