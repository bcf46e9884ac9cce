/*
 * Presents a texture's top level or the back buffer through one surface type. The constructor used
 * decides which: either _texture or _core is set, never both, and each method branches on that.
 * Texture surfaces pass their calls on to the texture, so both share one lock state.
 */
#include "platform/d3d8/Direct3DSurface8.h"

#include "platform/d3d8/DeviceCore.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace d3d8 {

// The reference keeps the texture alive for as long as the surface is, even if the caller releases
// the texture first.
IDirect3DSurface8::IDirect3DSurface8(IDirect3DTexture8* texture) : _texture(texture) { _texture->AddRef(); }

IDirect3DSurface8::IDirect3DSurface8(DeviceCore* backBufferOf) : _core(backBufferOf) { _core->AddChild(); }

IDirect3DSurface8::~IDirect3DSurface8()
{
    if (_texture)
        _texture->Release();
    if (_core)
        _core->ReleaseChild();
}

HRESULT IDirect3DSurface8::GetDesc(D3DSURFACE_DESC* desc) const
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    if (_texture)
        return _texture->GetLevelDesc(0, desc);
    UINT w = UINT(_core->BackBufferWidth()), h = UINT(_core->BackBufferHeight());
    *desc = D3DSURFACE_DESC{_core->BackBufferFormat(), D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, w * h * 4, w, h};
    return D3D_OK;
}

HRESULT IDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (_texture)
        return _texture->LockRect(0, locked, rect, flags);
    // A back buffer lock is whole and one at a time. The pixels are a copy in _pixels, refilled by
    // the next lock, with rows of width x 4 bytes: 2560 for a width of 640.
    if (!locked || _locked || rect)
        return D3DERR_INVALIDCALL;
    // The back buffer is read, never written through a lock.
    _core->ReadBackBuffer(_pixels);
    _locked = true;
    locked->Pitch = _core->BackBufferWidth() * 4;
    locked->pBits = _pixels.data();
    return D3D_OK;
}

HRESULT IDirect3DSurface8::UnlockRect()
{
    if (_texture)
        return _texture->UnlockRect(0);
    if (!_locked)
        return D3DERR_INVALIDCALL;
    _locked = false;
    return D3D_OK;
}

} // namespace d3d8
