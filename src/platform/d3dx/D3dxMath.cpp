/*
 * Builds transform matrices for row vectors on the device's matrix type. Each public function
 * writes its result through out and returns that same pointer, so calls can be nested. Identity
 * and product come from the device's own arithmetic, while the rotation and view matrices rest on
 * the small vector helpers here.
 */
#include "platform/d3dx/D3dxMath.h"

#include "platform/d3d8/Matrices.h"

#include <cmath>

namespace d3dx {

namespace {

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The order matters: x cross y gives (0, 0, 1), y cross x gives (0, 0, -1).
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A null vector stays null rather than turning into NaNs.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v)
{
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f)
        return D3DXVECTOR3();
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

} // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    *out = D3DXMATRIX(d3d8::IdentityMatrix());
    return out;
}

// The product is complete in a temporary before out is written, so out may be the same matrix as a
// or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    *out = D3DXMATRIX(d3d8::MultiplyMatrices(*a, *b));
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    // With x = 5 the point (1, 2, 3, 1) moves to (6, 2, 3, 1), since its last component picks up
    // the fourth row.
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z)
{
    *out = D3DXMATRIX();
    out->_11 = x;
    out->_22 = y;
    out->_33 = z;
    out->_44 = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v = Normalize(*axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX();
    // A quarter turn about z has c = 0, s = 1, t = 1, so the first row is (0, 1, 0) and the x axis
    // turns into the y axis.
    out->_11 = t * v.x * v.x + c;
    out->_12 = t * v.x * v.y + s * v.z;
    out->_13 = t * v.x * v.z - s * v.y;
    out->_21 = t * v.x * v.y - s * v.z;
    out->_22 = t * v.y * v.y + c;
    out->_23 = t * v.y * v.z + s * v.x;
    out->_31 = t * v.x * v.z + s * v.y;
    out->_32 = t * v.y * v.z - s * v.x;
    out->_33 = t * v.z * v.z + c;
    out->_44 = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    // Points from the target back to the eye, which is why the camera looks along -z.
    D3DXVECTOR3 zaxis = Normalize(Subtract(*eye, *at));
    // up need not be perpendicular to the view, but must not be parallel to it: the cross product
    // would be null.
    D3DXVECTOR3 xaxis = Normalize(Cross(*up, zaxis));
    // Already of unit length, as zaxis and xaxis are perpendicular unit vectors.
    D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    *out = D3DXMATRIX();
    out->_11 = xaxis.x;
    out->_12 = yaxis.x;
    out->_13 = zaxis.x;
    out->_21 = xaxis.y;
    out->_22 = yaxis.y;
    out->_23 = zaxis.y;
    out->_31 = xaxis.z;
    out->_32 = yaxis.z;
    out->_33 = zaxis.z;
    // These three terms bring the eye itself to the origin.
    out->_41 = -Dot(xaxis, *eye);
    out->_42 = -Dot(yaxis, *eye);
    out->_43 = -Dot(zaxis, *eye);
    out->_44 = 1.0f;
    return out;
}

// l and r, b and t, and zn and zf must differ in pairs, as their differences are divisors.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf)
{
    *out = D3DXMATRIX();
    out->_11 = 2.0f * zn / (r - l);
    out->_22 = 2.0f * zn / (t - b);
    out->_31 = (l + r) / (r - l);
    out->_32 = (t + b) / (t - b);
    // With zn = 1 and zf = 101, _33 and _43 are both -1.01: z = -1 gives depth 0 / 1 = 0, and z =
    // -101 gives 101 / 101 = 1.
    out->_33 = zf / (zn - zf);
    out->_34 = -1.0f;
    out->_43 = zn * zf / (zn - zf);
    return out;
}

} // namespace d3dx
