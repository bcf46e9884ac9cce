/*
 * Moves decoded pixels into a device texture and passes binding, release and registration on to
 * the render device. Upload creates the texture and then frees the image's pixels.
 * CopyImageBufferToTexture later refills the same texture in place from the shared decode buffer.
 */
#include "game/media/textures/OldTexture.h"

#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <algorithm>
#include <cstring>

using namespace d3d8;

OldTexture::~OldTexture() noexcept(false) { image.FreeData(); }

void OldTexture::Upload()
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    ASSERT(image.width > 0 && (image.width & (image.width - 1)) == 0);
    ASSERT(image.height > 0 && (image.height & (image.height - 1)) == 0);
    GetRenderDevice().CreateTexture(this);
    image.FreeData();
}

void OldTexture::Bind() { GetRenderDevice().SetTexture(this); }

void OldTexture::Release() { GetRenderDevice().ReleaseTexture(this); }

void OldTexture::SetDynamic(bool dynamic)
{
    _dynamicTexture = dynamic;
    if (dynamic)
        GetRenderDevice().RegisterTexture(this);
    else
        GetRenderDevice().UnregisterTexture(this);
}

void OldTexture::CopyImageBufferToTexture(OldTexture* texture)
{
    // Nothing to fill while the device texture is gone (after a reset, say).
    if (!texture->_tex)
        return;
    D3DLOCKED_RECT locked{};
    // Direct3D allows the discard flag only on dynamic textures, so the others lock without it.
    if (texture->_tex->LockRect(0, &locked, NULL, texture->_dynamicTexture ? D3DLOCK_DISCARD : 0) != D3D_OK)
        return;
    // The copy never reads past the decode buffer nor writes past the surface.
    std::size_t bytes = std::size_t(std::max(texture->image.components, 0)) *
                        std::size_t(std::max(texture->image.width, 0)) *
                        std::size_t(std::max(texture->image.height, 0));
    std::size_t surface = std::size_t(locked.Pitch) * std::size_t(std::max(texture->image.height, 0));
    // The smallest of three sizes wins: a 256 by 256 picture of 4 components asks for 262144
    // bytes, which a pitch of 1024 just holds.
    bytes = std::min({bytes, ImageBuffer::SIZE, surface});
    std::memcpy(locked.pBits, ImageBuffer::Data(), bytes);
    texture->_tex->UnlockRect(0);
}
