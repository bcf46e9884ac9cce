#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/Interface.h"
#include "game/media/textures/native/NativeTextureDevice.h"

#include <cstdint>
#include <utility>

namespace d3d8 {
class IDirect3DTexture8;
} // namespace d3d8

// Owns a native texture's device texture: makes it from a picture's pixels
// (4 bytes a pixel, rows packed), binds it and releases it. The variants differ
// in the device texture's size: the picture's own, or padded to powers of two.
class NativeTextureLoader : public virtual Interface {
public:
    explicit NativeTextureLoader(NativeTextureDevice device) : _device(std::move(device)) {}
    // The texture must be released first: a device texture is never leaked.
    ~NativeTextureLoader() noexcept(false) override;

    virtual void AdjustSize(int& width, int& height) = 0;
    virtual void CopyToTexture(const std::uint8_t* source, std::uint8_t* target, int width, int height) = 0;
    // Takes the picture back out of a block laid out like the device texture.
    virtual void FillMemory(const std::uint8_t* source, DynamicArray<std::uint8_t>& memory, int width, int height) = 0;
    // Picture size over device-texture size.
    virtual void GetFactors(float& factorX, float& factorY) = 0;

    void CreateTexture(const std::uint8_t* pixels, int imageWidth, int imageHeight);
    void ReleaseTexture();
    void BindTexture();
    void BindTextureSilhouette();

    bool HasTexture() const { return _texture != nullptr; }
    int GetTextureSize() const { return _textureSize; }

protected:
    d3d8::IDirect3DTexture8* _texture = nullptr;
    // Bytes of the last device texture made.
    int _textureSize = 0;

private:
    NativeTextureDevice _device;
};
