/*
 * Draws coloured, textured quads and keeps the state they pass through: current colour, world and
 * texture matrices, clip planes, blending and fog. The rectangle and quad calls fill four vertices
 * and end in DrawStrip, which submits them under the matrices and clip planes then set on the
 * device. Colour, alpha, matrices and clip rectangles nest by push and pop, so pops must mirror
 * the pushes. The device holds the live matrices; the matrix stacks hold only saved copies. While
 * DrawnShapes is keeping, quads and clip rectangles are handed to it as well.
 */
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/DeviceVertex.h"
#include "game/media/render/DrawnShapes.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3dx/D3dxMath.h"

using namespace d3d8;
using namespace d3dx;

namespace {

// Has to describe DeviceVertex field for field: position, packed colour, one pair of texture
// coordinates. The two change together.
const DWORD VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

int AlphaByte(std::uint32_t color) { return int(color >> 24); }

std::uint32_t Argb(const Color& c)
{
    return (std::uint32_t(c.alpha) << 24) | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

} // namespace

// ---------------------------------------------------------------- colour and alpha

void RenderDevice::SetAlphaByte(int alpha) { _color = (_color & 0x00FFFFFFu) | (std::uint32_t(alpha & 0xFF) << 24); }

// Nested alphas multiply. The stack keeps the float product and _color gets it cut to a byte, so
// the cutting does not build up with depth: from 1.0, pushing 0.5 twice stores 0.5 and 0.25 and
// sets the bytes 127 and 63.
void RenderDevice::PushAlpha(float alpha)
{
    if (alpha < 0)
        alpha = 0;
    if (alpha > 1)
        alpha = 1;
    ASSERT(!_alphaStack.empty());
    float oldFloatAlpha = _alphaStack.empty() ? 1.0f : _alphaStack.back();
    ASSERT(0.0f <= oldFloatAlpha && oldFloatAlpha <= 1.0f);
    int oldIntAlpha = AlphaByte(_color);
    ASSERT(0 <= oldIntAlpha && oldIntAlpha <= 255);
    // The alpha byte must be the truncated form of the stack's top. Code that changes the alpha of
    // _color without going through the stack fails this check on the next push or pop.
    ASSERT(oldIntAlpha == (int)(255 * oldFloatAlpha));
    float newFloatAlpha = oldFloatAlpha * alpha;
    ASSERT(0.0f <= newFloatAlpha && newFloatAlpha <= 1.0f);
    _alphaStack.push_back(newFloatAlpha);
    int newIntAlpha = (int)(newFloatAlpha * 255);
    ASSERT(0 <= newIntAlpha && newIntAlpha <= 255);
    SetAlphaByte(newIntAlpha);
}

void RenderDevice::PopAlpha()
{
    ASSERT(!_alphaStack.empty());
    if (_alphaStack.empty())
        return;
    float oldFloatAlpha = _alphaStack.back();
    ASSERT(0.0f <= oldFloatAlpha && oldFloatAlpha <= 1.0f);
    int oldIntAlpha = AlphaByte(_color);
    ASSERT(0 <= oldIntAlpha && oldIntAlpha <= 255);
    ASSERT(oldIntAlpha == (int)(255 * oldFloatAlpha));
    _alphaStack.pop_back();
    // The bottom entry stays for the life of the device.
    ASSERT(!_alphaStack.empty());
    if (_alphaStack.empty())
        return;
    // The earlier byte is worked out from the float now on top, not by dividing the pushed alpha
    // out, so even a pushed alpha of 0 can be undone.
    float newFloatAlpha = _alphaStack.back();
    ASSERT(0.0f <= newFloatAlpha && newFloatAlpha <= 1.0f);
    int newIntAlpha = (int)(newFloatAlpha * 255);
    ASSERT(0 <= newIntAlpha && newIntAlpha <= 255);
    SetAlphaByte(newIntAlpha);
}

void RenderDevice::PushColor(Color color)
{
    // A full alpha would only multiply by one, so it gets no stack entry. The flag tells PopColor
    // whether there is one to take off.
    if (color.alpha != 255) {
        PushAlpha(color.alpha * 0.003921569f);
        _alphaUseStack.push_back(true);
    } else {
        _alphaUseStack.push_back(false);
    }
    // Saved after PushAlpha, so this entry holds the old red, green and blue but already the new
    // alpha.
    _colorStack.push_back(_color);
    // The colour's alpha multiplies into the stack; its red, green and blue replace the current ones.
    _color = (_color & 0xFF000000u) | (Argb(color) & 0x00FFFFFFu);
}

void RenderDevice::PopColor()
{
    ASSERT(!_colorStack.empty());
    if (!_colorStack.empty()) {
        _color = _colorStack.back();
        _colorStack.pop_back();
    }
    ASSERT(!_alphaUseStack.empty());
    if (_alphaUseStack.empty())
        return;
    // PopAlpha has to follow the colour's return: the saved colour still carries the pushed alpha,
    // and would overwrite the older one if it were put back last.
    if (_alphaUseStack.back())
        PopAlpha();
    _alphaUseStack.pop_back();
}

void RenderDevice::SetGlobalColor(Color color)
{
    // The stacks must be at rest, or a later pop would write over the new colour. The alpha stack
    // is not touched here, so the new alpha byte has to agree with its bottom entry for the check
    // in PushAlpha to hold.
    ASSERT(_alphaStack.size() == 1);
    ASSERT(_colorStack.size() == 0);
    ASSERT(_alphaUseStack.size() == 0);
    _color = Argb(color);
}

void RenderDevice::SetFogColor(Color color)
{
    ASSERT(_d3dDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_ARGB(color.alpha, color.red, color.green, color.blue)) ==
           D3D_OK);
}

Color RenderDevice::GetFogColor()
{
    DWORD dw = 0;
    ASSERT(_d3dDevice->GetRenderState(D3DRS_FOGCOLOR, &dw) == D3D_OK);
    return Color(std::uint8_t(dw >> 16), std::uint8_t(dw >> 8), std::uint8_t(dw), std::uint8_t(dw >> 24));
}

// ---------------------------------------------------------------- blending

void RenderDevice::SetAlphaBlending(bool enabled)
{
    _alphaBlending = enabled;
    _d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled ? TRUE : FALSE);
}

void RenderDevice::SetFogEnabled(bool on)
{
    _fogEnabled = on;
    // A device that cannot switch fog draws without it; nothing to report.
    _d3dDevice->SetRenderState(D3DRS_FOGENABLE, on ? TRUE : FALSE);
}

// Normal mixes by the source's alpha, multiply gives source times target whatever the source's
// alpha, and additive adds the source scaled by its alpha. Any other value is remembered but
// leaves the device's factors as they were. The factors count only while alpha blending is
// enabled.
void RenderDevice::SetBlendMode(int mode)
{
    _blendMode = mode;
    switch (mode) {
    case BLEND_NORMAL:
        _d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        break;
    case BLEND_MULTIPLY:
        _d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
        _d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        break;
    case BLEND_ADDITIVE:
        _d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- transforms

void RenderDevice::SetMatrixMode(int mode)
{
    // Only the choice of stack changes; the device's matrices stay. A pop must run in the mode of
    // its push, or it takes from the other stack.
    if (mode == MATRIX_WORLD)
        _currentMatrixStack = &_worldMatrixStack;
    else if (mode == MATRIX_TEXTURE)
        _currentMatrixStack = &_textureMatrixStack;
    _matrixMode = mode;
}

D3DTRANSFORMSTATETYPE RenderDevice::CurrentTransformState()
{
    if (_matrixMode == MATRIX_TEXTURE)
        return D3DTS_TEXTURE0;
    if (_matrixMode != MATRIX_WORLD)
        ASSERT(false);
    return D3DTS_WORLD;
}

void RenderDevice::LoadIdentity()
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    _d3dDevice->SetTransform(CurrentTransformState(), &identity);
}

void RenderDevice::PushMatrix()
{
    D3DMATRIX current{};
    _d3dDevice->GetTransform(CurrentTransformState(), &current);
    _currentMatrixStack->push_back(current);
}

void RenderDevice::PopMatrix()
{
    D3DTRANSFORMSTATETYPE state = CurrentTransformState();
    ASSERT(!_currentMatrixStack->empty());
    if (_currentMatrixStack->empty())
        return;
    _d3dDevice->SetTransform(state, &_currentMatrixStack->back());
    _currentMatrixStack->pop_back();
}

void RenderDevice::Translate(float x, float y, float z)
{
    D3DTRANSFORMSTATETYPE state = CurrentTransformState();
    D3DXMATRIX m;
    if (state == D3DTS_TEXTURE0) {
        // Texture coordinates enter as (u, v, 1, 0): the third row moves them.
        D3DXMatrixIdentity(&m);
        m._31 = x;
        m._32 = y;
        // This replaces the whole texture matrix, so offsets do not add up and an earlier scale is
        // lost. To have both, call Translate first and ScaleUniform after it.
        _d3dDevice->SetTransform(state, &m);
        return;
    }
    D3DXMatrixTranslation(&m, x, y, z);
    // The device puts the new matrix in front of the current one, so the latest call acts on the
    // vertices first: after a Scale by 2, a Translate by 10 moves the drawing by 20.
    _d3dDevice->MultiplyTransform(state, &m);
}

void RenderDevice::Rotate(const Vector3& axis, float degrees)
{
    D3DTRANSFORMSTATETYPE state = CurrentTransformState();
    D3DXVECTOR3 direction(axis.x, axis.y, axis.z);
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &direction, degrees * Math::DEGREES_TO_RADIANS);
    _d3dDevice->MultiplyTransform(state, &m);
}

void RenderDevice::Scale(float x, float y, float z)
{
    D3DTRANSFORMSTATETYPE state = CurrentTransformState();
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, x, y, z);
    _d3dDevice->MultiplyTransform(state, &m);
}

void RenderDevice::ScaleUniform(float s)
{
    D3DTRANSFORMSTATETYPE state = CurrentTransformState();
    if (state == D3DTS_TEXTURE0) {
        // Sets the texture scale and keeps the texture offset.
        D3DMATRIX old{};
        _d3dDevice->GetTransform(state, &old);
        D3DXMATRIX m;
        m._11 = m._22 = m._33 = m._44 = s;
        m._31 = old._31;
        m._32 = old._32;
        _d3dDevice->SetTransform(state, &m);
        return;
    }
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, s, s, s);
    _d3dDevice->MultiplyTransform(state, &m);
}

// ---------------------------------------------------------------- clipping

void RenderDevice::OrientClipPlane(float* plane, float x, float y, float z)
{
    // A plane and its negative describe the same surface, and the device keeps points where the
    // sum is zero or more. Flipping all four numbers puts the given inside point on the kept side.
    // A point on the plane itself, as in a rectangle with no width, fails the check below.
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0)
        for (int i = 0; i < 4; ++i)
            plane[i] = -plane[i];
    ASSERT(plane[0] * x + plane[1] * y + plane[2] * z + plane[3] > 0);
}

void RenderDevice::PushClipRect(Rect window, ClipSides sides)
{
    ASSERT(window.width > 0);
    ASSERT(window.height > 0);
    if (DrawnShapes::IsKept())
        DrawnShapes::PushClip(*_d3dDevice, window);
    // The planes come from the world transform alone. With an identity view, world and camera
    // space coincide, so (0, 0, 1) can stand for the screen's depth further down.
    D3DMATRIX view{};
    _d3dDevice->GetTransform(D3DTS_VIEW, &view);
    ASSERT(view._11 == 1);
    ASSERT(view._12 == 0);
    ASSERT(view._13 == 0);
    ASSERT(view._14 == 0);
    ASSERT(view._21 == 0);
    ASSERT(view._22 == 1);
    ASSERT(view._23 == 0);
    ASSERT(view._24 == 0);
    ASSERT(view._31 == 0);
    ASSERT(view._32 == 0);
    ASSERT(view._33 == 1);
    ASSERT(view._34 == 0);
    ASSERT(view._41 == 0);
    ASSERT(view._42 == 0);
    ASSERT(view._43 == 0);
    ASSERT(view._44 == 1);
    D3DMATRIX m{};
    _d3dDevice->GetTransform(D3DTS_WORLD, &m);

    struct Corner {
        float x, y, z;
    };
    auto transform = [&m](float x, float y) {
        return Corner{x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42, x * m._13 + y * m._23 + m._43};
    };
    float x = float(window.x), y = float(window.y), w = float(window.width), h = float(window.height);
    // The corners run round the outline, so p1-p2 is the left edge, p2-p3 the top, p3-p4 the right
    // and p4-p1 the bottom. The side flags below rely on this order.
    Corner p1 = transform(x, y), p2 = transform(x, y + h), p3 = transform(x + w, y + h), p4 = transform(x + w, y);
    // The rectangle's own depth direction: the edges' planes hold it, so a
    // rectangle turned in 3D still clips everything drawn in its space along
    // its sides. Without a turn out of the screen's plane it is the screen's
    // depth, and the planes stand straight as in 2D.
    Corner depth{m._31, m._32, m._33};
    if ((depth.x == 0 && depth.y == 0) || depth.z == 0)
        depth = Corner{0, 0, 1};
    // Each edge's plane keeps the side of the corner two steps ahead: the inside,
    // whatever the world transform's orientation.
    auto edge = [&depth](const Corner& i, const Corner& j, float* plane) {
        float dx = j.x - i.x, dy = j.y - i.y, dz = j.z - i.z;
        if (depth.x == 0 && depth.y == 0) {
            // Untransformed, a rectangle at 10, 20 sized 100 by 50 has p1 (10, 20) and p2 (10,
            // 70). The plane is 50, 0, 0, -500: zero at x = 10 and 5000 at p3, so it keeps what
            // lies right of the left edge.
            plane[0] = j.y - i.y;
            plane[1] = i.x - j.x;
            plane[2] = 0;
            plane[3] = i.y * j.x - j.y * i.x;
            return;
        }
        // The cross product of edge and depth is a normal at right angles to both; the fourth
        // number then makes the plane pass through corner i.
        plane[0] = dy * depth.z - dz * depth.y;
        plane[1] = dz * depth.x - dx * depth.z;
        plane[2] = dx * depth.y - dy * depth.x;
        plane[3] = -(plane[0] * i.x + plane[1] * i.y + plane[2] * i.z);
    };
    float plane12[4], plane23[4], plane34[4], plane41[4];
    edge(p1, p2, plane12);
    edge(p2, p3, plane23);
    edge(p3, p4, plane34);
    edge(p4, p1, plane41);
    OrientClipPlane(plane12, p3.x, p3.y, p3.z);
    OrientClipPlane(plane23, p4.x, p4.y, p4.z);
    OrientClipPlane(plane34, p1.x, p1.y, p1.z);
    OrientClipPlane(plane41, p2.x, p2.y, p2.z);

    // PopClipRect goes back to this count. New planes join the outer ones instead of replacing
    // them, so nested rectangles clip to their overlap.
    _clipPlanesStack.push(_nClipPlanes);
    auto addPlane = [this](bool side, const float* plane, const char* check) {
        if (!side)
            return;
        // All open rectangles share these slots. A side switched off takes none, but the check
        // below wants at least one side on.
        ASSERT(_nClipPlanes < MAX_CLIP_PLANES);
        ASSERT_TEXT(_d3dDevice->SetClipPlane(_nClipPlanes, plane) == D3D_OK, check);
        ++_nClipPlanes;
    };
    addPlane(sides.left, plane12, "_d3dDevice->SetClipPlane(_nClipPlanes, plane12) == D3D_OK");
    addPlane(sides.top, plane23, "_d3dDevice->SetClipPlane(_nClipPlanes, plane23) == D3D_OK");
    addPlane(sides.right, plane34, "_d3dDevice->SetClipPlane(_nClipPlanes, plane34) == D3D_OK");
    addPlane(sides.bottom, plane41, "_d3dDevice->SetClipPlane(_nClipPlanes, plane41) == D3D_OK");
    ASSERT(_clipPlanesStack.top() < _nClipPlanes && _nClipPlanes <= _clipPlanesStack.top() + 4);
    // One bit per plane from slot 0 up: 4 planes give 15, 6 give 63.
    DWORD mask = (1u << _nClipPlanes) - 1;
    ASSERT(_d3dDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, mask) == D3D_OK);
}

void RenderDevice::PopClipRect()
{
    ASSERT(_clipPlanesStack.size() > 0);
    if (_clipPlanesStack.empty())
        return;
    if (DrawnShapes::IsKept())
        DrawnShapes::PopClip();
    ASSERT(_clipPlanesStack.top() < _nClipPlanes && _nClipPlanes <= _clipPlanesStack.top() + 4);
    // Lowering the count is enough: the planes above it stay set in the device but are masked off,
    // and later pushes reuse their slots.
    _nClipPlanes = _clipPlanesStack.top();
    _clipPlanesStack.pop();
    DWORD mask = (1u << _nClipPlanes) - 1;
    ASSERT(_d3dDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, mask) == D3D_OK);
}

// ---------------------------------------------------------------- primitives

void RenderDevice::DrawStrip(const void* vertices)
{
    if (DrawnShapes::IsKept())
        DrawnShapes::AddQuad(*_d3dDevice, static_cast<const DeviceVertex*>(vertices));
    // The two triangles share the middle pair, so callers pass four vertices as left bottom, right
    // bottom, left top, right top. Going round the outline instead would twist the shape.
    _d3dDevice->SetVertexShader(VERTEX_FORMAT);
    _d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(DeviceVertex));
}

void RenderDevice::DrawRect(int x, int y, int width, int height)
{
    float left = float(x), bottom = float(y), right = float(x + width), top = float(y + height);
    DeviceVertex v[4] = {{left, bottom, 0, _color, 0, 0},
                         {right, bottom, 0, _color, 1, 0},
                         {left, top, 0, _color, 0, 1},
                         {right, top, 0, _color, 1, 1}};
    DrawStrip(v);
}

void RenderDevice::DrawRect(const Rect& rect) { DrawRect(rect.x, rect.y, rect.width, rect.height); }

void RenderDevice::DrawRectUV(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop)
{
    float left = float(rect.x), bottom = float(rect.y), right = float(rect.x + rect.width),
          top = float(rect.y + rect.height);
    DeviceVertex v[4] = {{left, bottom, 0, _color, uLeft, vBottom},
                         {right, bottom, 0, _color, uRight, vBottom},
                         {left, top, 0, _color, uLeft, vTop},
                         {right, top, 0, _color, uRight, vTop}};
    DrawStrip(v);
}

void RenderDevice::DrawQuad3D(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4,
                              const Color& c1, const Color& c2, const Color& c3, const Color& c4, float uLeft,
                              float uRight, float vBottom, float vTop)
{
    // Corner alphas scale by the current alpha; their colours stand as given.
    int alpha = AlphaByte(_color);
    auto diffuse = [alpha](const Color& c) {
        // Dividing by 256 keeps the product within a byte: 128 under a current alpha of 128 gives
        // 64, and 255 under 255 gives 254.
        return (std::uint32_t((c.alpha * alpha) / 256) << 24) | (Argb(c) & 0x00FFFFFFu);
    };
    DeviceVertex v[4] = {{p1.x, p1.y, p1.z, diffuse(c1), uLeft, vBottom},
                         {p2.x, p2.y, p2.z, diffuse(c2), uRight, vBottom},
                         {p3.x, p3.y, p3.z, diffuse(c3), uLeft, vTop},
                         {p4.x, p4.y, p4.z, diffuse(c4), uRight, vTop}};
    DrawStrip(v);
}

void RenderDevice::DrawRectScaled(int x, int y, int width, int height, float uEnd, float vEnd)
{
    DrawRectUV(Rect(x, y, width, height), 0, uEnd, 0, vEnd);
}

void RenderDevice::DrawQuadUV(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, float xStart,
                              float xEnd, float yStart, float yEnd)
{
    DeviceVertex v[4] = {{p1.x, p1.y, p1.z, _color, xStart, yStart},
                         {p2.x, p2.y, p2.z, _color, xEnd, yStart},
                         {p3.x, p3.y, p3.z, _color, xStart, yEnd},
                         {p4.x, p4.y, p4.z, _color, xEnd, yEnd}};
    DrawStrip(v);
}

void RenderDevice::DrawRectInset(float x, float y, float width, float height, float inset)
{
    // An inset of 0.1 shows the texture from 0.1 to 0.9 on both axes, while the drawn rectangle
    // keeps its full size.
    float low = inset, high = 1 - inset;
    DeviceVertex v[4] = {{x, y, 0, _color, low, low},
                         {x + width, y, 0, _color, high, low},
                         {x, y + height, 0, _color, low, high},
                         {x + width, y + height, 0, _color, high, high}};
    DrawStrip(v);
}

void RenderDevice::CreateVertexBuffer(IDirect3DVertexBuffer8** target, int count)
{
    // Buffers in the managed pool survive a device reset without being filled again.
    _d3dDevice->CreateVertexBuffer(UINT(count) * UINT(sizeof(DeviceVertex)), 0, VERTEX_FORMAT, D3DPOOL_MANAGED, target);
}

void RenderDevice::DrawVertexBuffer(IDirect3DVertexBuffer8* buffer, int count)
{
    _d3dDevice->SetVertexShader(VERTEX_FORMAT);
    // Set on each call, because DrawPrimitiveUP, which DrawStrip uses, leaves stream 0 unset.
    _d3dDevice->SetStreamSource(0, buffer, sizeof(DeviceVertex));
    _d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(count / 3));
}
