// The device core's render, stage and transform states, their defaults and its capabilities.
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"
#include "platform/d3d8/Matrices.h"

#include <algorithm>
#include <cstring>

namespace d3d8 {

namespace {

// The largest texture side the device admits, whatever the driver would take.
constexpr GLint MAX_TEXTURE_SIDE = 8192;

} // namespace

// The states are written directly, without the BatchStateChanging call that the setters make.
// _params must already be filled in, because the depth test's default depends on it.
void DeviceCore::SetDefaultStates()
{
    // Every state not named below starts at zero.
    std::fill(std::begin(_renderStates), std::end(_renderStates), 0u);
    _renderStates[D3DRS_ZENABLE] = _params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    _renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    _renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
    _renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    _renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    _renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    _renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    _renderStates[D3DRS_ALPHAREF] = 0;
    _renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    _renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    _renderStates[D3DRS_FOGENABLE] = FALSE;
    _renderStates[D3DRS_FOGCOLOR] = 0;
    _renderStates[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
    // These states carry a float's bit pattern in a DWORD, so the bytes are copied; an assignment
    // would convert 1.0f to the integer 1 instead of 0x3F800000.
    float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 1.0f;
    std::memcpy(&_renderStates[D3DRS_FOGSTART], &fogStart, 4);
    std::memcpy(&_renderStates[D3DRS_FOGEND], &fogEnd, 4);
    std::memcpy(&_renderStates[D3DRS_FOGDENSITY], &fogDensity, 4);
    _renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    _renderStates[D3DRS_LIGHTING] = TRUE;
    _renderStates[D3DRS_CLIPPLANEENABLE] = 0;
    for (int stage = 0; stage < D3D_MAX_TEXTURE_STAGES; ++stage) {
        DWORD* s = _stageStates[stage];
        std::fill(s, s + D3DTSS_COUNT, 0u);
        // Only the first stage is active by default: it multiplies texture and vertex colour and
        // takes its alpha from the texture alone.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = DWORD(stage);
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        // This gives back the reference SetTexture took. The pointer is cleared with it, so that a
        // later call cannot release the texture twice.
        if (_textures[stage]) {
            _textures[stage]->Release();
            _textures[stage] = nullptr;
        }
        _textureTransform[stage] = IdentityMatrix();
    }
    _world = _view = _projection = IdentityMatrix();
    // This must follow the reset of both matrices, as the product is stored and not worked out on
    // use.
    ComputeViewProjection();
    std::memset(_clipPlanes, 0, sizeof _clipPlanes);
    _fvf = 0;
    // Setting no buffer also releases the reference held on the old one.
    SetStream(nullptr, 0);
    _pipelineDirty = true;
}
void DeviceCore::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // Setting a state to the value it already has leaves the batch whole.
    if (_renderStates[state] == value)
        return;
    // Lighting and the texture-wrap flags act on vertices before they are batched.
    if (state != D3DRS_LIGHTING && state != D3DRS_WRAP0)
        BatchStateChanging();
    // The value is stored only after BatchStateChanging, because vertices batched so far belong to
    // the old one. The same order holds in the other setters.
    _renderStates[state] = value;
}

// Only stage 0 reaches the program key and the saved batch state, so changes to later stages do
// not disturb the batch. The two excepted types concern texture coordinates, which are dealt with
// as vertices are batched.
void DeviceCore::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (_stageStates[stage][type] == value)
        return;
    if (stage == 0 && type != D3DTSS_TEXTURETRANSFORMFLAGS && type != D3DTSS_TEXCOORDINDEX)
        BatchStateChanging();
    _stageStates[stage][type] = value;
}

// The device holds one reference for each stage a texture is bound to, taken here and given back
// when the texture is replaced or the defaults are restored.
void DeviceCore::SetTexture(DWORD stage, IDirect3DTexture8* texture)
{
    if (_textures[stage] == texture)
        return;
    if (stage == 0)
        BatchStateChanging();
    if (texture)
        texture->AddRef();
    // This may be the texture's last reference, so it comes after BatchStateChanging, while
    // vertices batched with the old texture could still need it.
    if (_textures[stage])
        _textures[stage]->Release();
    _textures[stage] = texture;
}

// The pointer leads to the live matrix. Writing through it skips what SetTransform does for view
// and projection, so changes to those belong there. D3DTS_TEXTURE0 + 2 gives _textureTransform[2],
// and a state that names no stored matrix gives null.
D3DMATRIX* DeviceCore::Transform(D3DTRANSFORMSTATETYPE state)
{
    switch (state) {
    case D3DTS_WORLD: return &_world;
    case D3DTS_VIEW: return &_view;
    case D3DTS_PROJECTION: return &_projection;
    default:
        if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + D3D_MAX_TEXTURE_STAGES)
            return &_textureTransform[state - D3DTS_TEXTURE0];
        return nullptr;
    }
}

// False means that the state names no matrix kept here, and nothing has changed.
bool DeviceCore::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix)
{
    D3DMATRIX* target = Transform(state);
    if (!target)
        return false;
    if (state == D3DTS_VIEW || state == D3DTS_PROJECTION) {
        // The comparison is bytewise, so 0.0 and -0.0 count as different; that costs a needless
        // batch break but never misses a change.
        if (std::memcmp(target, &matrix, sizeof matrix) == 0)
            return true;
        BatchStateChanging();
        *target = matrix;
        ComputeViewProjection();
        _pipelineDirty = true;
        return true;
    }
    // World and texture transforms are applied as vertices are batched.
    *target = matrix;
    return true;
}

// Any change to _view or _projection must be followed by this call. The two arguments cannot be
// exchanged, since a matrix product depends on its order.
void DeviceCore::ComputeViewProjection() { _viewProjection = MultiplyMatrices(_view, _projection); }

// A plane is four floats, and all four are read from the caller's pointer.
void DeviceCore::SetClipPlane(DWORD index, const float* plane)
{
    if (std::memcmp(_clipPlanes[index], plane, sizeof _clipPlanes[index]) == 0)
        return;
    BatchStateChanging();
    std::memcpy(_clipPlanes[index], plane, sizeof _clipPlanes[index]);
    _pipelineDirty = true;
}

void DeviceCore::SetStream(IDirect3DVertexBuffer8* buffer, UINT stride)
{
    // The new buffer is referenced before the old one is released, so setting the same buffer
    // again cannot drop its last reference in between.
    if (buffer)
        buffer->AddRef();
    if (_stream)
        _stream->Release();
    _stream = buffer;
    _streamStride = stride;
}

// Fields not assigned here stay zero from the initializer.
D3DCAPS8 DeviceCore::Caps() const
{
    D3DCAPS8 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.MaxTextureBlendStages = 1;
    caps.MaxSimultaneousTextures = 1;
    // An override replaces the limits outright: neither the driver's values nor MAX_TEXTURE_SIDE
    // are applied to it.
    if (const testhooks::CapsOverride* overridden = testhooks::OverriddenCaps()) {
        caps.TextureCaps = (overridden->pow2Only ? D3DPTEXTURECAPS_POW2 : 0) |
                           (overridden->nonPow2Conditional ? D3DPTEXTURECAPS_NONPOW2CONDITIONAL : 0);
        caps.Caps2 = overridden->dynamicTextures ? D3DCAPS2_DYNAMICTEXTURES : 0;
        caps.MaxUserClipPlanes = overridden->maxUserClipPlanes;
        caps.MaxTextureWidth = caps.MaxTextureHeight = overridden->maxTextureSize;
        return caps;
    }
    // A device that is not alive reports no clip planes and a texture size of zero.
    GLint clipPlanes = IsAlive() ? _clipPlaneLimit : 0, textureSize = IsAlive() ? _textureSizeLimit : 0;
    // Every size of texture works, and textures can be rewritten every frame.
    caps.TextureCaps = 0;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.MaxUserClipPlanes = DWORD(std::min(clipPlanes, D3DMAXUSERCLIPPLANES));
    // The smaller limit wins: a driver limit of 16384 is reported as 8192, one of 4096 as it is.
    caps.MaxTextureWidth = caps.MaxTextureHeight = DWORD(std::min(textureSize, MAX_TEXTURE_SIDE));
    return caps;
}

} // namespace d3d8
