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

    d3d8::IDirect3DTexture8* _tex = nullptr;
    int _filter = 1;
    int _clamp = 1;
    int _modulate = 1;
    bool _dynamicTexture = false;
    Image image;
};
