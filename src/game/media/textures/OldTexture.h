#pragma once
#include "game/media/images/Image.h"

namespace d3d8 {
class IDirect3DTexture8;
}

// One decoded picture in one device texture.
class OldTexture {
public:
    OldTexture() = default;
    // Frees the image's own pixels; the device texture is its owner's to release.
    virtual ~OldTexture() noexcept(false);
    OldTexture(const OldTexture&) = delete;
    OldTexture& operator=(const OldTexture&) = delete;

    // Makes the device texture from ImageBuffer; the sides must be powers of two.
    virtual void Upload();

    void Bind();
    void Release();
    // A dynamic texture lives in the device's default pool and goes at a reset.
    void SetDynamic(bool dynamic);
    // Refills the device texture from ImageBuffer (a new video frame).
    static void CopyImageBufferToTexture(OldTexture* texture);

    // The decode buffer's description; the pixels themselves go after the upload.
    Image& GetImage() { return image; }
    const Image& GetImage() const { return image; }
    // None before the upload and after a release or a device reset.
    d3d8::IDirect3DTexture8* GetDeviceTexture() const { return _tex; }
    bool IsDynamic() const { return _dynamicTexture; }

    // How the device samples it: smoothed or to the nearest texel, clamped at
    // its edges or repeated, the drawing colour multiplied in or added.
    bool IsLinearFilter() const { return _filter != 0; }
    void SetLinearFilter(bool linear) { _filter = linear ? 1 : 0; }
    bool IsClamped() const { return _clamp == 1; }
    void SetClamped(bool clamped) { _clamp = clamped ? 1 : 0; }
    bool IsModulated() const { return _modulate != 0; }
    void SetModulated(bool modulated) { _modulate = modulated ? 1 : 0; }

private:
    // The device makes and releases the device texture, and drops the
    // dynamic kind where it has none.
    friend class RenderDevice;

    d3d8::IDirect3DTexture8* _tex = nullptr;
    int _filter = 1;
    int _clamp = 1;
    int _modulate = 1;
    bool _dynamicTexture = false;
    Image image;
};
