#pragma once
#include "platform/d3d8/ComObject.h"
#include "platform/d3d8/D3d8Types.h"

#include <cstdint>

namespace d3d8 {

class DeviceCore;
class IDirect3DSurface8;
class IDirect3DTexture8;
class IDirect3DVertexBuffer8;

enum D3DBACKBUFFER_TYPE { D3DBACKBUFFER_TYPE_MONO = 0 };

// The rendering device: Direct3D 8's fixed-function states for one 24-byte
// vertex format and one texture stage, drawn with OpenGL.
//
// Differences from a hardware device that callers may notice: texture stages
// above 0 are kept but not drawn; fog is table fog on depth (linear only);
// lighting on draws vertices black (no lights are supported). Consecutive
// primitives that share every state reach OpenGL as one draw.
class IDirect3DDevice8 : public ComObject {
public:
    HRESULT TestCooperativeLevel();
    UINT GetAvailableTextureMem();
    HRESULT GetDeviceCaps(D3DCAPS8* caps);
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters);
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const void* dirtyRegion);
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface);
    HRESULT GetRenderTarget(IDirect3DSurface8** surface);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** buffer);
    // Whole-surface copies only (no rectangles, no points).
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT rectCount, IDirect3DSurface8* dest,
                      const void* destPoints);

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
    // The new matrix acts first: current = matrix x current.
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);

    // World-space planes; a point is kept where a*x + b*y + c*z + d >= 0.
    HRESULT SetClipPlane(DWORD index, const float* plane);
    HRESULT GetClipPlane(DWORD index, float* plane);

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);

    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DTexture8** texture);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value);

    // The vertex format (only D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 draws).
    HRESULT SetVertexShader(DWORD fvf);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);

private:
    friend class IDirect3D8;
    friend class DeviceCore;
    explicit IDirect3DDevice8(DeviceCore* core);
    ~IDirect3DDevice8() override;

    DeviceCore* _core;
};

} // namespace d3d8
