/*
 * Checks the arguments of the Direct3D 8 device calls and hands the accepted ones to the
 * DeviceCore, which holds the state and does the drawing. Refused arguments return
 * D3DERR_INVALIDCALL before the core's state changes. Textures, surfaces and vertex buffers are
 * made here but tied to the core, not to this object. To draw from a buffer, a caller binds it
 * with SetStreamSource and then calls DrawPrimitive, which finds buffer and stride in the core;
 * DrawPrimitiveUP takes its vertices straight from the caller and drops that binding.
 */
#include "platform/d3d8/Direct3DDevice8.h"

#include "platform/d3d8/DeviceCore.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cstring>

namespace d3d8 {

namespace {

// What the device has left for textures: a budget of its own, less what lives.
constexpr std::uint64_t TEXTURE_MEMORY_BUDGET = 1024ull << 20;

bool ValidStage(DWORD stage) { return stage < DWORD(D3D_MAX_TEXTURE_STAGES); }

} // namespace

IDirect3DDevice8::IDirect3DDevice8(DeviceCore* core) : _core(core) {}

// The core is told, not deleted: textures, surfaces and vertex buffers count themselves as its
// children and still call it from their own destructors.
IDirect3DDevice8::~IDirect3DDevice8() { _core->PublicReleased(); }

HRESULT IDirect3DDevice8::TestCooperativeLevel() { return _core->TestCooperativeLevel(); }

UINT IDirect3DDevice8::GetAvailableTextureMem()
{
    std::uint64_t used = _core->_textureBytes;
    // The comparison comes first because the subtraction is unsigned: with more in use than the
    // budget it would wrap to a huge figure. With 24 MiB in use the result is 1000 MiB, and even
    // the full budget fits a UINT.
    return used >= TEXTURE_MEMORY_BUDGET ? 0 : UINT(TEXTURE_MEMORY_BUDGET - used);
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = _core->Caps();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* presentationParameters)
{
    if (!presentationParameters)
        return D3DERR_INVALIDCALL;
    return _core->Reset(*presentationParameters);
}

// The rectangles, window and dirty region are ignored: the core is asked for a plain present
// whatever they hold.
HRESULT IDirect3DDevice8::Present(const RECT*, const RECT*, HWND, const void*) { return _core->Present(); }

// Each call makes a new surface object, so two calls give different pointers to the same back
// buffer, and the caller must release each. Only index 0 exists.
HRESULT IDirect3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface)
{
    if (!surface || index != 0)
        return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface8(_core);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** surface)
{
    return GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, surface);
}

// The caller's pointer is cleared before the other checks, so a failed call leaves null there
// rather than an old value.
HRESULT IDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture8** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
        return D3DERR_INVALIDCALL;
    D3DCAPS8 caps = _core->Caps();
    if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // A dynamic texture must be in the default pool, and the caps must offer dynamic textures at
    // all.
    if ((usage & D3DUSAGE_DYNAMIC) && (pool != D3DPOOL_DEFAULT || !(caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES)))
        return D3DERR_INVALIDCALL;
    // Asked after the argument checks, so a bad argument reports D3DERR_INVALIDCALL even while the
    // device is lost.
    if (!_core->IsAlive())
        return D3DERR_DEVICELOST;
    // Counts the levels down to 1 x 1 by halving the longer side: 256 x 64 halves eight times and
    // gives 9 levels, 640 x 480 gives 10.
    UINT fullChain = 1;
    for (UINT side = width > height ? width : height; side > 1; side /= 2)
        ++fullChain;
    // Zero asks for the full chain; a larger count than the chain has is cut to it, not refused.
    if (levels == 0 || levels > fullChain)
        levels = fullChain;
    auto* made = new IDirect3DTexture8(_core, width, height, levels, usage, format, pool);
    // A constructor can't return an error, so a zero GL name is how a failed allocation shows.
    // Release then destroys the object, whose destructor skips the byte and pool counts that were
    // never raised.
    if (!made->_glName) {
        made->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = made;
    testhooks::CountTextureMade();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer8** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0)
        return D3DERR_INVALIDCALL;
    *buffer = new IDirect3DVertexBuffer8(_core, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT rectCount,
                                    IDirect3DSurface8* dest, const void* destPoints)
{
    if (!source || !dest || sourceRects || rectCount != 0 || destPoints)
        return D3DERR_INVALIDCALL;
    // The destination must be a texture's surface; nothing is copied into the back buffer.
    if (!dest->_texture)
        return D3DERR_INVALIDCALL;
    // A source surface without a texture stands for the back buffer, which takes the other path
    // below.
    if (source->_texture)
        return _core->CopyTextureToTexture(source->_texture, dest->_texture);
    return _core->CopyBackBufferToTexture(dest->_texture);
}

HRESULT IDirect3DDevice8::BeginScene() { return _core->BeginScene(); }

HRESULT IDirect3DDevice8::EndScene() { return _core->EndScene(); }

// Clears the whole target only, so any rectangle is refused. The stencil value is ignored.
HRESULT IDirect3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD)
{
    if (count != 0 || rects)
        return D3DERR_INVALIDCALL;
    return _core->Clear(flags, color, z);
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (!matrix || !_core->SetTransform(state, *matrix))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    // The core answers null for a state it keeps no matrix for, which is refused here like a null
    // argument.
    D3DMATRIX* current = _core->Transform(state);
    if (!matrix || !current)
        return D3DERR_INVALIDCALL;
    *matrix = *current;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    D3DMATRIX* current = _core->Transform(state);
    if (!matrix || !current)
        return D3DERR_INVALIDCALL;
    // The product is built apart because every element needs the old values of current, which
    // points at the core's own matrix. Vectors are rows, so the new matrix acts first: if it
    // scales x by 2 and current moves x by 10, x = 1 becomes 12, not 22.
    D3DMATRIX product{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            product.m[i][j] = matrix->m[i][0] * current->m[0][j] + matrix->m[i][1] * current->m[1][j] +
                              matrix->m[i][2] * current->m[2][j] + matrix->m[i][3] * current->m[3][j];
    // Stored through SetTransform instead of through the pointer, so the core learns of the change
    // the same way as from a direct call.
    _core->SetTransform(state, product);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetClipPlane(DWORD index, const float* plane)
{
    if (!plane || index >= DWORD(D3DMAXUSERCLIPPLANES))
        return D3DERR_INVALIDCALL;
    _core->SetClipPlane(index, plane);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetClipPlane(DWORD index, float* plane)
{
    if (!plane || index >= DWORD(D3DMAXUSERCLIPPLANES))
        return D3DERR_INVALIDCALL;
    // Copies the four coefficients a, b, c and d, so the caller's array must have room for four
    // floats.
    std::memcpy(plane, _core->GetClipPlane(index), 4 * sizeof(float));
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // Checked as a signed number so that a value cast from a negative one is refused too; the core
    // gets only states from 0 to D3DRS_COUNT - 1.
    if (int(state) < 0 || int(state) >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    _core->SetRenderState(state, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || int(state) < 0 || int(state) >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    *value = _core->GetRenderState(state);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTexture(DWORD stage, IDirect3DTexture8* texture)
{
    if (!ValidStage(stage))
        return D3DERR_INVALIDCALL;
    _core->SetTexture(stage, texture);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTexture(DWORD stage, IDirect3DTexture8** texture)
{
    if (!texture || !ValidStage(stage))
        return D3DERR_INVALIDCALL;
    *texture = _core->GetTexture(stage);
    // The caller gets a reference of its own and must release it. A stage with no texture gives
    // null and still D3D_OK.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (!ValidStage(stage) || int(type) < 0 || int(type) >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    _core->SetTextureStageState(stage, type, value);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || !ValidStage(stage) || int(type) < 0 || int(type) >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    *value = _core->GetTextureStageState(stage, type);
    return D3D_OK;
}

// Any format code is stored and accepted here, with no check that it can be drawn.
HRESULT IDirect3DDevice8::SetVertexShader(DWORD fvf)
{
    _core->_fvf = fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride)
{
    // There is one stream only. A null buffer or a zero stride is accepted here, and DrawPrimitive
    // refuses to draw with it.
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    _core->SetStream(buffer, stride);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    IDirect3DVertexBuffer8* buffer = _core->_stream;
    UINT stride = _core->_streamStride;
    // A locked buffer is refused because the caller may still be writing its vertices.
    if (!buffer || buffer->_locked || stride == 0)
        return D3DERR_INVALIDCALL;
    // A list takes three vertices a triangle; every other type is counted as a strip or fan, where
    // each triangle after the first adds one. Two triangles need 6 vertices as a list and 4 as a
    // strip.
    std::size_t vertices =
        type == D3DPT_TRIANGLELIST ? std::size_t(primitiveCount) * 3 : std::size_t(primitiveCount) + 2;
    // Keeps the draw inside the buffer. With stride 24, start 4 and two list triangles, (4 + 6) x
    // 24 = 240 bytes must be there. The factors are widened to size_t before they are multiplied,
    // so that large counts don't wrap at 32 bits.
    if ((std::size_t(startVertex) + vertices) * stride > buffer->_data.size())
        return D3DERR_INVALIDCALL;
    return _core->Draw(type, primitiveCount, buffer->_data.data() + std::size_t(startVertex) * stride, stride);
}

HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    // Drawing from memory unbinds the stream, as on the real device.
    _core->SetStream(nullptr, 0);
    return _core->Draw(type, primitiveCount, static_cast<const std::uint8_t*>(vertices), stride);
}

} // namespace d3d8
