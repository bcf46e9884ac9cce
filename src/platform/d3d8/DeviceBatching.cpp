// Drawing: vertices are transformed on the CPU and gathered into batches of
// triangles that share one pipeline state.
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/DrawStatistics.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace d3d8 {

namespace {

// A batch never grows past this many vertices before it is drawn.
constexpr std::size_t MAX_PENDING_VERTICES = 3 * 16384;
constexpr int DRAWS_PER_FLUSH = 32;

// Without lighting a vertex keeps its colour; with it, only its alpha (no lights are ever set).
constexpr D3DCOLOR ALPHA_BITS = 0xFF000000u;

bool IsOpaque(D3DCOLOR color) { return (color & ALPHA_BITS) == ALPHA_BITS; }
bool IsClear(D3DCOLOR color) { return (color & ALPHA_BITS) == 0; }

// A stage argument as the fragment program reads it: anything but the texture
// and the texture factor is the vertex colour.
bool IsVertexArgument(DWORD argument)
{
    // The argument's kind without its modifier flags, as the program reads it.
    constexpr DWORD ARGUMENT_KIND_MASK = 0x7u;
    DWORD kind = argument & ARGUMENT_KIND_MASK;
    return kind != D3DTA_TEXTURE && kind != D3DTA_TFACTOR;
}

// A point of a triangle on the screen, in normalized device coordinates.
struct ScreenPoint {
    float x, y;
};

// Keeps the part of a convex polygon where side * (axis coordinate) <= 1.
int ClipToEdge(const ScreenPoint* in, int count, ScreenPoint* out, bool onX, float side)
{
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const ScreenPoint& a = in[i];
        const ScreenPoint& b = in[(i + 1) % count];
        float da = 1.0f - side * (onX ? a.x : a.y);
        float db = 1.0f - side * (onX ? b.x : b.y);
        if (da >= 0)
            out[kept++] = a;
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            out[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return kept;
}

// The share of the screen a triangle covers, its parts off the screen left out.
double ScreenShare(const ScreenPoint (&corners)[3])
{
    // Each of the four edges adds at most one corner.
    constexpr int MAX_CORNERS = 3 + 4;
    ScreenPoint a[MAX_CORNERS], b[MAX_CORNERS];
    int count = 3;
    std::memcpy(a, corners, sizeof corners);
    count = ClipToEdge(a, count, b, true, 1.0f);
    count = ClipToEdge(b, count, a, true, -1.0f);
    count = ClipToEdge(a, count, b, false, 1.0f);
    count = ClipToEdge(b, count, a, false, -1.0f);
    double twiceArea = 0;
    for (int i = 0; i < count; ++i) {
        const ScreenPoint& p = a[i];
        const ScreenPoint& q = a[(i + 1) % count];
        twiceArea += double(p.x) * q.y - double(q.x) * p.y;
    }
    // The screen spans 2 by 2 in these coordinates.
    constexpr double SCREEN_AREA = 4.0;
    return std::fabs(twiceArea) / 2.0 / SCREEN_AREA;
}

} // namespace

void DeviceCore::BatchStateChanging()
{
    _pipelineDirty = true;
    if (_pending.empty() || _batchStateKept)
        return;
    _batchState.texture = _textures[0];
    // Held while kept: the texture may be let go meanwhile.
    if (_batchState.texture)
        _batchState.texture->AddRef();
    std::memcpy(_batchState.renderStates, _renderStates, sizeof _renderStates);
    std::memcpy(_batchState.stageStates, _stageStates[0], sizeof _batchState.stageStates);
    _batchState.view = _view;
    _batchState.projection = _projection;
    _batchState.viewProjection = _viewProjection;
    std::memcpy(_batchState.clipPlanes, _clipPlanes, sizeof _clipPlanes);
    _batchStateKept = true;
}

bool DeviceCore::BatchStateIsCurrent() const
{
    const BatchState& kept = _batchState;
    if (kept.texture != _textures[0] || std::memcmp(kept.clipPlanes, _clipPlanes, sizeof _clipPlanes) != 0 ||
        std::memcmp(&kept.view, &_view, sizeof _view) != 0 ||
        std::memcmp(&kept.projection, &_projection, sizeof _projection) != 0)
        return false;
    // The states that act on vertices as they are batched do not count.
    for (int i = 0; i < D3DRS_COUNT; ++i)
        if (kept.renderStates[i] != _renderStates[i] && i != D3DRS_LIGHTING && i != D3DRS_WRAP0)
            return false;
    for (int i = 0; i < D3DTSS_COUNT; ++i)
        if (kept.stageStates[i] != _stageStates[0][i] && i != D3DTSS_TEXTURETRANSFORMFLAGS && i != D3DTSS_TEXCOORDINDEX)
            return false;
    return true;
}

void DeviceCore::SwapBatchState()
{
    BatchState& kept = _batchState;
    std::swap(kept.texture, _textures[0]);
    for (int i = 0; i < D3DRS_COUNT; ++i)
        std::swap(kept.renderStates[i], _renderStates[i]);
    for (int i = 0; i < D3DTSS_COUNT; ++i)
        std::swap(kept.stageStates[i], _stageStates[0][i]);
    std::swap(kept.view, _view);
    std::swap(kept.projection, _projection);
    std::swap(kept.viewProjection, _viewProjection);
    for (int i = 0; i < D3DMAXUSERCLIPPLANES; ++i)
        for (int k = 0; k < 4; ++k)
            std::swap(kept.clipPlanes[i][k], _clipPlanes[i][k]);
}

void DeviceCore::DropBatchState()
{
    if (!_batchStateKept)
        return;
    _batchStateKept = false;
    IDirect3DTexture8* texture = _batchState.texture;
    _batchState.texture = nullptr;
    // Last: letting go of a texture may flush, which finds nothing kept.
    if (texture)
        texture->Release();
}

void DeviceCore::Flush()
{
    if (_pending.empty() || !GlReachable()) {
        _pending.clear();
        DropBatchState();
        return;
    }
    if (_batchStateKept) {
        // Drawn with the states it was made with, then the present ones come back.
        SwapBatchState();
        _batchStateKept = false;
        _pipelineDirty = true;
        Flush();
        SwapBatchState();
        _batchStateKept = true;
        DropBatchState();
        _pipelineDirty = true;
        return;
    }
    MakeCurrent();
    if (_pipelineDirty)
        ApplyPipelineState();
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GpuVertex* v = _pending.data();
    gl.glVertexAttribPointer(ATTRIBUTE_POSITION, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), &v->x);
    gl.glVertexAttribPointer(ATTRIBUTE_COLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), &v->color);
    gl.glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), &v->u);
    gl.glDrawArrays(GL_TRIANGLES, 0, GLsizei(_pending.size()));
    statistics::CountDrawCall();
    // Handing the driver work every few draws lets a software rasterizer draw
    // the frame so far while the rest is still being built, where the copy
    // at present would wait for all of it anyway. Drawn straight into the
    // window, the frame goes best to the driver whole.
    if (!_drawsOnWindow && ++_drawsSinceFlush >= DRAWS_PER_FLUSH) {
        gl.glFlush();
        _drawsSinceFlush = 0;
    }
    if (_renderStates[D3DRS_ZENABLE] && _renderStates[D3DRS_ZWRITEENABLE] && _hasDepth && !_depthWritten) {
        _depthWritten = true;
        _pipelineDirty = true;
    }
    _pending.clear();
}

void DeviceCore::TransformVertex(const SourceVertex& in, GpuVertex& out) const
{
    const D3DMATRIX& m = _world;
    out.x = in.x * m._11 + in.y * m._21 + in.z * m._31 + m._41;
    out.y = in.x * m._12 + in.y * m._22 + in.z * m._32 + m._42;
    out.z = in.x * m._13 + in.y * m._23 + in.z * m._33 + m._43;
    out.w = in.x * m._14 + in.y * m._24 + in.z * m._34 + m._44;
    out.color = _renderStates[D3DRS_LIGHTING] ? (in.diffuse & ALPHA_BITS) : in.diffuse;
    if (_stageStates[0][D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE) {
        // Two coordinates enter as (u, v, 1, 0): the third row translates.
        const D3DMATRIX& t = _textureTransform[0];
        out.u = in.u * t._11 + in.v * t._21 + t._31;
        out.v = in.u * t._12 + in.v * t._22 + t._32;
    } else {
        out.u = in.u;
        out.v = in.v;
    }
}

DeviceCore::Shortcuts DeviceCore::ShortcutsForDraw() const
{
    Shortcuts shortcuts;
    const DWORD* stage = _stageStates[0];
    IDirect3DTexture8* texture = _textures[0];
    bool textured = texture != nullptr && stage[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (textured && (stage[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR || stage[D3DTSS_MINFILTER] == D3DTEXF_LINEAR)) {
        shortcuts.nearestPossible = true;
        shortcuts.textureWidth = float(texture->_width);
        shortcuts.textureHeight = float(texture->_height);
    }
    bool blendsBySourceAlpha =
        _renderStates[D3DRS_ALPHABLENDENABLE] && _renderStates[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA;
    DWORD destBlend = _renderStates[D3DRS_DESTBLEND];
    shortcuts.opaquePossible = blendsBySourceAlpha && destBlend == D3DBLEND_INVSRCALPHA &&
                               IsOpaque(_renderStates[D3DRS_TEXTUREFACTOR]) && (!textured || texture->_opaque);
    // A clear vertex colour makes the fragment clear only where the alpha
    // operation multiplies by it or takes it alone; a clear fragment leaves the
    // picture as it was only where the destination keeps its whole weight and
    // no depth is written.
    bool alphaFromVertex = true;
    if (textured) {
        DWORD op = stage[D3DTSS_ALPHAOP];
        bool first = IsVertexArgument(stage[D3DTSS_ALPHAARG1]), second = IsVertexArgument(stage[D3DTSS_ALPHAARG2]);
        switch (op) {
        case D3DTOP_DISABLE: break;
        case D3DTOP_SELECTARG1: alphaFromVertex = first; break;
        case D3DTOP_SELECTARG2: alphaFromVertex = second; break;
        case D3DTOP_ADD: alphaFromVertex = first && second; break;
        // Every other operation multiplies its arguments.
        default: alphaFromVertex = first || second; break;
        }
    }
    bool writesDepth = _hasDepth && _renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && _renderStates[D3DRS_ZWRITEENABLE];
    shortcuts.clearSkippable = blendsBySourceAlpha && alphaFromVertex && !writesDepth &&
                               (destBlend == D3DBLEND_INVSRCALPHA || destBlend == D3DBLEND_ONE);
    return shortcuts;
}

bool DeviceCore::LandsTexelOnPixel(const Shortcuts& shortcuts, const GpuVertex* v) const
{
    // Screen position (pixel centres on integers) and texel position (texel
    // centres on integers) of each corner; the projection must be affine.
    float sx[3], sy[3], s[3], t[3];
    const D3DMATRIX& m = _viewProjection;
    for (int i = 0; i < 3; ++i) {
        const GpuVertex& p = v[i];
        float cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + p.w * m._41;
        float cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + p.w * m._42;
        float cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + p.w * m._44;
        if (cw != 1.0f)
            return false;
        sx[i] = (cx + 1.0f) * 0.5f * float(_backBufferWidth);
        sy[i] = (1.0f - cy) * 0.5f * float(_backBufferHeight);
        s[i] = p.u * shortcuts.textureWidth - 0.5f;
        t[i] = p.v * shortcuts.textureHeight - 0.5f;
    }
    float e1x = sx[1] - sx[0], e1y = sy[1] - sy[0], e2x = sx[2] - sx[0], e2y = sy[2] - sy[0];
    float det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-3f)
        return false;
    float dsdx = ((s[1] - s[0]) * e2y - (s[2] - s[0]) * e1y) / det;
    float dsdy = ((s[2] - s[0]) * e1x - (s[1] - s[0]) * e2x) / det;
    float dtdx = ((t[1] - t[0]) * e2y - (t[2] - t[0]) * e1y) / det;
    float dtdy = ((t[2] - t[0]) * e1x - (t[1] - t[0]) * e2x) / det;
    const float EPSILON = 1e-3f;
    auto near = [EPSILON](float value, float target) { return std::fabs(value - target) < EPSILON; };
    auto unit = [&near](float value) { return near(value, 1.0f) || near(value, -1.0f); };
    auto integral = [&near](float value) { return near(value, std::round(value)); };
    // One texel a pixel along the screen's axes (mirrored or turned by quarters is fine)...
    bool straight = unit(dsdx) && near(dsdy, 0) && near(dtdx, 0) && unit(dtdy);
    bool turned = near(dsdx, 0) && unit(dsdy) && unit(dtdx) && near(dtdy, 0);
    if (!straight && !turned)
        return false;
    // ...with texel centres on pixel centres.
    return integral(s[0] - dsdx * sx[0] - dsdy * sy[0]) && integral(t[0] - dtdx * sx[0] - dtdy * sy[0]);
}

bool DeviceCore::DrawVisibleTexelsOnly(const Shortcuts& shortcuts, const GpuVertex* strip)
{
    IDirect3DTexture8* texture = _textures[0];
    const DWORD* stage = _stageStates[0];
    if (texture == nullptr || stage[D3DTSS_COLOROP] == D3DTOP_DISABLE)
        return false;
    const IDirect3DTexture8::TexelBox& box = texture->_visible;
    if (box.left == 0 && box.top == 0 && box.right == texture->_width && box.bottom == texture->_height)
        return false;
    // A clear texel must make the fragment clear: its alpha is the texture's,
    // alone or multiplied...
    DWORD op = stage[D3DTSS_ALPHAOP];
    bool alphaFromTexture = false;
    switch (op) {
    case D3DTOP_SELECTARG1: alphaFromTexture = stage[D3DTSS_ALPHAARG1] == D3DTA_TEXTURE; break;
    case D3DTOP_SELECTARG2: alphaFromTexture = stage[D3DTSS_ALPHAARG2] == D3DTA_TEXTURE; break;
    case D3DTOP_MODULATE:
        alphaFromTexture = stage[D3DTSS_ALPHAARG1] == D3DTA_TEXTURE || stage[D3DTSS_ALPHAARG2] == D3DTA_TEXTURE;
        break;
    default: break;
    }
    // ...and a clear fragment must leave the picture and the depth as they were.
    bool writesDepth = _hasDepth && _renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && _renderStates[D3DRS_ZWRITEENABLE];
    DWORD destBlend = _renderStates[D3DRS_DESTBLEND];
    if (!alphaFromTexture || writesDepth || !_renderStates[D3DRS_ALPHABLENDENABLE] ||
        _renderStates[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA ||
        (destBlend != D3DBLEND_INVSRCALPHA && destBlend != D3DBLEND_ONE))
        return false;
    // Only a quad whose texels land one on each pixel, of one colour, within
    // the texture: cut along texel edges it then covers exactly the pixels it
    // covered over the visible texels, each taking the same texel.
    for (int i = 0; i < 4; ++i) {
        const GpuVertex& p = strip[i];
        if (p.color != strip[0].color || p.u < 0 || p.u > 1 || p.v < 0 || p.v > 1)
            return false;
    }
    Shortcuts sampling = shortcuts;
    sampling.textureWidth = float(texture->_width);
    sampling.textureHeight = float(texture->_height);
    const GpuVertex second[3] = {strip[2], strip[1], strip[3]};
    if (!LandsTexelOnPixel(sampling, strip) || !LandsTexelOnPixel(sampling, second))
        return false;

    // The quad's outline, cut by the box's four edges in texture space.
    constexpr int MAX_CORNERS = 4 + 4;
    GpuVertex a[MAX_CORNERS] = {strip[0], strip[1], strip[3], strip[2]};
    GpuVertex b[MAX_CORNERS];
    int count = 4;
    auto cut = [&count](const GpuVertex* in, GpuVertex* out, bool onU, float limit, float side) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const GpuVertex& p = in[i];
            const GpuVertex& q = in[(i + 1) % count];
            float dp = side * ((onU ? p.u : p.v) - limit);
            float dq = side * ((onU ? q.u : q.v) - limit);
            if (dp >= 0)
                out[kept++] = p;
            if ((dp >= 0) != (dq >= 0)) {
                float t = dp / (dp - dq);
                GpuVertex m = p;
                m.x = p.x + (q.x - p.x) * t;
                m.y = p.y + (q.y - p.y) * t;
                m.z = p.z + (q.z - p.z) * t;
                m.w = p.w + (q.w - p.w) * t;
                m.u = onU ? limit : p.u + (q.u - p.u) * t;
                m.v = onU ? p.v + (q.v - p.v) * t : limit;
                out[kept++] = m;
            }
        }
        count = kept;
    };
    float width = float(texture->_width), height = float(texture->_height);
    cut(a, b, true, float(box.left) / width, 1.0f);
    cut(b, a, true, float(box.right) / width, -1.0f);
    cut(a, b, false, float(box.top) / height, 1.0f);
    cut(b, a, false, float(box.bottom) / height, -1.0f);
    for (int i = 2; i < count; ++i)
        AppendTriangle(shortcuts, a[0], a[i - 1], a[i]);
    return true;
}

void DeviceCore::CountCovered(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, bool opaque) const
{
    const D3DMATRIX& m = _viewProjection;
    const GpuVertex* corners[3] = {&a, &b, &c};
    ScreenPoint screen[3];
    for (int i = 0; i < 3; ++i) {
        const GpuVertex& p = *corners[i];
        float cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + p.w * m._41;
        float cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + p.w * m._42;
        float cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + p.w * m._44;
        // Behind the eye: not a shape on the screen that a count can use.
        if (cw <= 0)
            return;
        screen[i] = {cx / cw, cy / cw};
    }
    double share = ScreenShare(screen);
    statistics::CountCovered(share);
    if (statistics::CountsLayers()) {
        const IDirect3DTexture8* texture = _textures[0];
        bool blended = _renderStates[D3DRS_ALPHABLENDENABLE] && !opaque;
        statistics::CountLayerCovered(texture, texture ? texture->_width : 0, texture ? texture->_height : 0, blended,
                                      share);
    }
}

void DeviceCore::AppendTriangle(const Shortcuts& shortcuts, const GpuVertex& a, const GpuVertex& b, const GpuVertex& c)
{
    if (_batchStateKept) {
        if (BatchStateIsCurrent())
            DropBatchState();
        else
            Flush();
    }
    // A triangle that can change no pixel is not drawn at all.
    if (shortcuts.clearSkippable && IsClear(a.color) && IsClear(b.color) && IsClear(c.color))
        return;
    bool opaque = shortcuts.opaquePossible && IsOpaque(a.color) && IsOpaque(b.color) && IsOpaque(c.color);
    CountCovered(a, b, c, opaque);
    bool nearest = false;
    if (shortcuts.nearestPossible) {
        GpuVertex corners[3] = {a, b, c};
        nearest = LandsTexelOnPixel(shortcuts, corners);
    }
    if (nearest != _batchNearest || opaque != _batchOpaque) {
        Flush();
        _batchNearest = nearest;
        _batchOpaque = opaque;
        _pipelineDirty = true;
    }
    _pending.push_back(a);
    _pending.push_back(b);
    _pending.push_back(c);
}

HRESULT DeviceCore::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertices, UINT stride)
{
    if (_fvf != FVF_XYZ_DIFFUSE_TEX1 || stride < sizeof(SourceVertex) || !vertices)
        return D3DERR_INVALIDCALL;
    std::size_t count;
    switch (type) {
    case D3DPT_TRIANGLELIST: count = std::size_t(primitiveCount) * 3; break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: count = primitiveCount ? std::size_t(primitiveCount) + 2 : 0; break;
    default: return D3DERR_INVALIDCALL;
    }
    if (!_inScene)
        return D3DERR_INVALIDCALL;
    if (count == 0 || !GlReachable())
        return D3D_OK;
    if (_pending.size() + std::size_t(primitiveCount) * 3 > MAX_PENDING_VERTICES)
        Flush();
    std::vector<GpuVertex>& transformed = _transformed;
    transformed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        SourceVertex in;
        std::memcpy(&in, vertices + i * stride, sizeof in);
        TransformVertex(in, transformed[i]);
    }
    const GpuVertex* t = transformed.data();
    if (_stillMatching && TakeStillDraw(type, primitiveCount, t))
        return D3D_OK;
    DrawTransformed(type, primitiveCount, t);
    return D3D_OK;
}

void DeviceCore::DrawTransformed(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t)
{
    Shortcuts shortcuts = ShortcutsForDraw();
    if (type == D3DPT_TRIANGLESTRIP && primitiveCount == 2 && DrawVisibleTexelsOnly(shortcuts, t))
        return;
    switch (type) {
    case D3DPT_TRIANGLELIST:
        for (UINT i = 0; i < primitiveCount; ++i)
            AppendTriangle(shortcuts, t[3 * i], t[3 * i + 1], t[3 * i + 2]);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every other triangle swaps its first two vertices to keep its facing.
        for (UINT i = 0; i < primitiveCount; ++i) {
            if (i % 2 == 0)
                AppendTriangle(shortcuts, t[i], t[i + 1], t[i + 2]);
            else
                AppendTriangle(shortcuts, t[i + 1], t[i], t[i + 2]);
        }
        break;
    default:
        for (UINT i = 0; i < primitiveCount; ++i)
            AppendTriangle(shortcuts, t[0], t[i + 1], t[i + 2]);
        break;
    }
}

} // namespace d3d8
