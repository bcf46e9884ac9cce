/*
 * Decodes picture files, records their size and opaque pixels, and has the loader make the device
 * texture. The preload variant reads the size on construction and holds each later decode to it;
 * the on-query variant takes the size from the decode and forgets it on Unload. Both load in the
 * same order: decode into ImageBuffer, build the opacity map, then create the texture from that
 * buffer.
 */
#include "game/media/textures/native/NativeTextureStorage.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/media/images/Image.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/textures/native/NativeTextureLoader.h"
#include "game/media/textures/native/NativeTextureOnQueryDiskStorage.h"
#include "game/media/textures/native/NativeTexturePreloadDiskStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr int NATIVE_TEXTURE_STORAGE_PIXEL_BYTES = 4;
constexpr int ALPHA_BYTE = 3;
constexpr int BITS_PER_BYTE = 8;

} // namespace

NativeTextureStorage::NativeTextureStorage(ObjectWeakPointer<XmlElement> description,
                                           ObjectWeakPointer<NativeTextureLoader> loader)
    : _loader(loader)
{
    _opacityLevel = description->GetIntAttributeOrDef("opacityLevel", DEFAULT_OPACITY_LEVEL);
    // Alpha ends at 255, so a level of 256 leaves no pixel opaque, while 0 makes them all opaque.
    ASSERT(0 <= _opacityLevel && _opacityLevel <= 256);
}

Rect NativeTextureStorage::GetRect()
{
    ASSERT(_width > 0);
    ASSERT(_height > 0);
    if (_width <= 0 || _height <= 0)
        return Rect();
    return Rect(0, 0, _width, _height);
}

bool NativeTextureStorage::OpacityBit(int x, int y)
{
    // Pixels are numbered row by row, lowest bit first: with a width of 10, pixel (3, 2) is bit
    // 23, the top bit of byte 2. Nothing is range-checked here, so callers test the rectangle
    // first.
    int bit = x + y * _width;
    return (_opacityMap[bit / BITS_PER_BYTE] >> (bit % BITS_PER_BYTE)) & 1;
}

bool NativeTextureStorage::IsOpaquePixel(int x, int y)
{
    ASSERT(_opacityMap.size() != 0);
    if (_opacityMap.size() == 0 || !GetRect().Contains(x, y))
        return false;
    return OpacityBit(x, y);
}

// Not the plain opposite of IsOpaquePixel: outside the picture, or without a map, both answer
// false.
bool NativeTextureStorage::IsTransparentPixel(int x, int y)
{
    ASSERT(_opacityMap.size() != 0);
    if (_opacityMap.size() == 0 || !GetRect().Contains(x, y))
        return false;
    return !OpacityBit(x, y);
}

void NativeTextureStorage::BuildOpacityMap(const std::uint8_t* pixels)
{
    ASSERT(_width > 0);
    ASSERT(_height > 0);
    // A map that exists is kept, so a reload does not scan the pixels again.
    if (_width <= 0 || _height <= 0 || _opacityMap.size() != 0)
        return;
    int pixelCount = _width * _height;
    // Rounds up to whole bytes: 30 pixels take 4. The bytes must start at zero because the loop
    // sets bits and clears none.
    _opacityMap.Resize((pixelCount + BITS_PER_BYTE - 1) / BITS_PER_BYTE, 0);
    for (int i = 0; i < pixelCount; ++i)
        if (pixels[std::size_t(i) * NATIVE_TEXTURE_STORAGE_PIXEL_BYTES + ALPHA_BYTE] >= _opacityLevel)
            _opacityMap[i / BITS_PER_BYTE] = std::uint8_t(_opacityMap[i / BITS_PER_BYTE] | (1u << (i % BITS_PER_BYTE)));
}

void NativeTextureStorage::CheckSize(bool wrap)
{
    ASSERT(_width > 0);
    ASSERT(_height > 0);
    // Wrapped addressing repeats the whole device texture: it must be the picture.
    if (wrap) {
        // A power of two shares no bit with the number below it: 256 & 255 is 0, but 300 & 299 is
        // 296 and is reported.
        ASSERT((_width & (_width - 1)) == 0);
        ASSERT((_height & (_height - 1)) == 0);
    }
}

NativeTextureDiskStorage::NativeTextureDiskStorage(ObjectWeakPointer<XmlElement> description,
                                                   ObjectWeakPointer<NativeTextureLoader> loader)
    : NativeTextureStorage(description, loader), _path(description->GetStringAttribute("path"))
{
}

// The size stays known after this, so a preloaded picture can answer GetRect while unloaded.
void NativeTextureDiskStorage::Unload() { _loader->ReleaseTexture(); }

// Sets the size and leaves the pixels in ImageBuffer, which is shared, so callers must use them
// before another picture is decoded.
void NativeTextureDiskStorage::LoadImageFromDisk()
{
    Image image;
    LoadImageFile(image, _path);
    // The opacity map and the loader both step four bytes a pixel, with alpha as the fourth.
    ASSERT(image.components == 4);
    _width = image.width;
    _height = image.height;
    image.FreeData();
}

NativeTexturePreloadDiskStorage::NativeTexturePreloadDiskStorage(ObjectWeakPointer<XmlElement> description,
                                                                 ObjectWeakPointer<NativeTextureLoader> loader,
                                                                 bool wrap)
    : NativeTextureDiskStorage(description, loader)
{
    // A picture that is missing or unreadable has no size: the report names it.
    FailureContext context(_path);
    ReadSize();
    CheckSize(wrap);
}

void NativeTexturePreloadDiskStorage::ReadSize()
{
    Image image;
    Image::ReadInfo(image, _path);
    _width = image.width;
    _height = image.height;
}

void NativeTexturePreloadDiskStorage::Load()
{
    // Saved first, because LoadImageFromDisk overwrites both sides.
    int oldWidth = _width, oldHeight = _height;
    LoadImageFromDisk();
    // The decoded picture must have the size the size query gave.
    ASSERT(_width == oldWidth);
    ASSERT(_height == oldHeight);
    // On a mismatch the size announced earlier is put back, and neither the map nor the texture is
    // made from the new pixels.
    if (_width != oldWidth || _height != oldHeight || _width <= 0 || _height <= 0) {
        _width = oldWidth;
        _height = oldHeight;
        return;
    }
    BuildOpacityMap(ImageBuffer::Data());
    _loader->CreateTexture(ImageBuffer::Data(), _width, _height);
}

NativeTextureOnQueryDiskStorage::NativeTextureOnQueryDiskStorage(ObjectWeakPointer<XmlElement> description,
                                                                 ObjectWeakPointer<NativeTextureLoader> loader,
                                                                 bool wrap)
    : NativeTextureDiskStorage(description, loader), _wrap(wrap)
{
}

void NativeTextureOnQueryDiskStorage::Load()
{
    // A size of zero marks the unloaded state, so a second Load without an Unload between is
    // reported.
    ASSERT(_width == 0);
    ASSERT(_height == 0);
    FailureContext context(_path);
    LoadImageFromDisk();
    CheckSize(_wrap);
    if (_width <= 0 || _height <= 0)
        return;
    BuildOpacityMap(ImageBuffer::Data());
    _loader->CreateTexture(ImageBuffer::Data(), _width, _height);
    ASSERT(_width > 0);
    ASSERT(_height > 0);
}

void NativeTextureOnQueryDiskStorage::Unload()
{
    ASSERT(_width > 0);
    ASSERT(_height > 0);
    _loader->ReleaseTexture();
    // Lets the next Load pass its zero-size check. The opacity map is kept and fits again if the
    // file has not changed size.
    _width = 0;
    _height = 0;
}
