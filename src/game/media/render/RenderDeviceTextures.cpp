/*
 * Creates, binds, copies and releases the device textures behind OldTexture objects. CreateTexture
 * picks a memory pool and copies the image in, SetTexture binds the result with its sampling and
 * blending settings, and ReleaseTexture gives it back. _currentTexture remembers the last one
 * bound, so texturing can be switched off and on again. Textures tied to device resets are listed
 * in _resetTextures.
 */
#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/render/DeviceCallFailure.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/OldTexture.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <algorithm>
#include <cstring>

using namespace d3d8;

void RenderDevice::SetTexture(OldTexture* texture)
{
    _currentTexture = texture->_tex;
    _d3dDevice->SetTexture(0, _currentTexture);
    DWORD address = texture->IsClamped() ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    _d3dDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
    _d3dDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
    DWORD filter = texture->IsLinearFilter() ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _d3dDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    _d3dDevice->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    _d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    _d3dDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    // Lets the texture matrix set by Translate and ScaleUniform act on the two coordinates;
    // without it the matrix would have no effect.
    _d3dDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    _d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // Modulated textures are multiplied by the vertex colour, others are added to it. Alpha is
    // multiplied in both cases.
    _d3dDevice->SetTextureStageState(0, D3DTSS_COLOROP, texture->IsModulated() ? D3DTOP_MODULATE : D3DTOP_ADD);
}

// Switching off unbinds the texture but keeps _currentTexture, so switching on needs no new
// SetTexture call.
void RenderDevice::EnableTexture(bool enabled) { _d3dDevice->SetTexture(0, enabled ? _currentTexture : NULL); }

void RenderDevice::CreateTexture(OldTexture* tex)
{
    D3DFORMAT texFormat = tex->GetImage().alphaChannel ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    UINT width = UINT(tex->GetImage().width), height = UINT(tex->GetImage().height);
    if (tex->_dynamicTexture) {
        D3DCAPS8 d3dCaps{};
        _d3dDevice->GetDeviceCaps(&d3dCaps);
        // A texture that cannot be made is reported here, not found missing at the lock.
        if (d3dCaps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) {
            HRESULT made =
                _d3dDevice->CreateTexture(width, height, 0, D3DUSAGE_DYNAMIC, texFormat, D3DPOOL_DEFAULT, &tex->_tex);
            ASSERT_TEXT(made == D3D_OK,
                        DeviceCallFailure("_d3dDevice->CreateTexture(width, height, 0, D3DUSAGE_DYNAMIC, "
                                          "texFormat, D3DPOOL_DEFAULT, &tex->_tex) == D3D_OK",
                                          made));
        } else {
            HRESULT made = _d3dDevice->CreateTexture(width, height, 0, 0, texFormat, D3DPOOL_MANAGED, &tex->_tex);
            ASSERT_TEXT(
                made == D3D_OK,
                DeviceCallFailure(
                    "_d3dDevice->CreateTexture(width, height, 0, 0, texFormat, D3DPOOL_MANAGED, &tex->_tex) == D3D_OK",
                    made));
            // The managed copy is an ordinary texture, so the flag is cleared to match what was
            // really created.
            tex->_dynamicTexture = false;
        }
    } else {
        HRESULT made = _d3dDevice->CreateTexture(tex->GetImage().width, tex->GetImage().height, 1, 0, texFormat,
                                                 D3DPOOL_MANAGED, &tex->_tex);
        ASSERT_TEXT(made == D3D_OK, DeviceCallFailure("_d3dDevice->CreateTexture(tex->GetImage().width, "
                                                      "tex->GetImage().height, 1, 0, texFormat, D3DPOOL_MANAGED, "
                                                      "&tex->_tex) == D3D_OK",
                                                      made));
    }
    if (!tex->_tex)
        return;
    OldTexture::CopyImageBufferToTexture(tex);
}

void RenderDevice::ReleaseTexture(OldTexture* texture)
{
    // A texture with nothing on the device is passed over, so releasing twice does no harm and
    // CopyToDynamicTexture can call this before its first copy.
    if (!texture->_tex)
        return;
    // The current texture must not outlive its device texture.
    if (_currentTexture == texture->_tex)
        _currentTexture = nullptr;
    texture->_tex->Release();
    texture->_tex = nullptr;
}

// The list holds bare pointers, so a registered texture has to be unregistered before it is
// destroyed.
void RenderDevice::RegisterTexture(OldTexture* texture) { _resetTextures.insert(texture); }

void RenderDevice::UnregisterTexture(OldTexture* texture) { _resetTextures.erase(texture); }

void RenderDevice::CopyToDynamicTexture(OldTexture* tex, OldTexture* tex2)
{
    // CopyRects does not convert between formats. A copy of the render target therefore takes the
    // display's format, and with tex2 given, both images must agree on having an alpha channel.
    D3DFORMAT texFormat =
        tex2 ? (tex->GetImage().alphaChannel ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8) : _displayMode.Format;
    ASSERT(!tex->_dynamicTexture);
    int w, h;
    // CopyRects does not stretch either, so the new texture takes the size of its source: tex2, or
    // without it the desktop in a wide viewport and the screen area otherwise.
    if (tex2) {
        w = tex2->GetImage().width;
        h = tex2->GetImage().height;
    } else if (IsWideViewport()) {
        w = _desktopWidth;
        h = _desktopHeight;
    } else {
        Rect area = GetScreenArea();
        w = area.width;
        h = area.height;
    }
    // A copy made before goes first: left in the default pool it would block every reset.
    ReleaseTexture(tex);
    HRESULT made = _d3dDevice->CreateTexture(w, h, 1, 0, texFormat, D3DPOOL_DEFAULT, &tex->_tex);
    ASSERT_TEXT(made == D3D_OK,
                DeviceCallFailure(
                    "_d3dDevice->CreateTexture(w, h, 1, 0, texFormat, D3DPOOL_DEFAULT, &tex->_tex) == D3D_OK", made));
    if (!tex->_tex)
        return;
    IDirect3DSurface8* lpDestSurface = nullptr;
    IDirect3DSurface8* lpSrcSurface = nullptr;
    ASSERT(tex->_tex->GetSurfaceLevel(0, &lpDestSurface) == D3D_OK);
    if (tex2)
        ASSERT(tex2->_tex->GetSurfaceLevel(0, &lpSrcSurface) == D3D_OK);
    else
        ASSERT(_d3dDevice->GetRenderTarget(&lpSrcSurface) == D3D_OK);
    // No rectangle list means the whole surface is copied.
    if (lpSrcSurface && lpDestSurface)
        ASSERT(_d3dDevice->CopyRects(lpSrcSurface, NULL, 0, lpDestSurface, NULL) == D3D_OK);
    // Getting a surface adds a reference to it. Both are given back here, or they would keep the
    // surfaces alive after their texture is released.
    if (lpSrcSurface)
        lpSrcSurface->Release();
    if (lpDestSurface)
        lpDestSurface->Release();
    // Default-pool textures must be released before the device can be reset, so the copy is listed
    // with the others that a reset concerns.
    RegisterTexture(tex);
}
