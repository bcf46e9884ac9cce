#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/media/textures/OldTexture.h"

#include <functional>
#include <memory>
#include <string>

class XmlElement;

// An old texture loaded from a file that remembers the picture's own size
// inside its (possibly padded) device texture, and can keep a one-bit opacity
// mask for hit tests.
class RectangleTexture : public OldTexture, public virtual Interface {
public:
    static constexpr int DEFAULT_OPACITY_LEVEL = 128;

    explicit RectangleTexture(bool needInMemory = false);
    explicit RectangleTexture(const std::string& fileName);
    ~RectangleTexture() noexcept(false) override;

    // Decodes the picture, padded to powers of two when the device needs them.
    void LoadImage(const std::string& path);
    // The size alone; the device-texture size assumes padding on every device.
    void LoadImageSize(const std::string& path);
    // The device texture from the decode buffer, and the mask on the first upload.
    void Upload() override;
    // The picture at its own size with its lower-left corner at the point;
    // binding is the caller's business.
    void Draw(Point position);

    // A texture2D element: the size is read, nothing is decoded.
    static ObjectSmartPointer<RectangleTexture> FromXml(ObjectWeakPointer<XmlElement> element);

    bool HasOpacityMask() const { return _opacityMask != nullptr; }
    // Rows counted from the bottom of the picture.
    bool IsOpaquePixel(int x, int y) const;
    // The bytes of one mask row: one bit a pixel.
    int GetMaskRowBytes() const { return _maskRowBytes; }
    // The alpha from which a pixel counts as opaque in the mask.
    int GetOpacityLevel() const { return _opacityLevel; }
    // The picture is kept after the upload, for the mask.
    bool NeedsInMemory() const { return _needInMemory; }

    // The picture's own size, and its device texture's (padded or not).
    int GetOrigWidth() const { return _origWidth; }
    int GetOrigHeight() const { return _origHeight; }
    int GetTextureWidth() const { return _textureWidth; }
    int GetTextureHeight() const { return _textureHeight; }
    // For a picture its owner puts into the device texture itself (a video
    // frame, a cut-out frame, a drawn text): its own size and the texture's.
    void SetSizes(int origWidth, int origHeight, int textureWidth, int textureHeight);

private:
    int _textureWidth = 0;
    int _textureHeight = 0;
    int _origWidth = 0;
    int _origHeight = 0;
    bool _needInMemory = false;
    int _opacityLevel = DEFAULT_OPACITY_LEVEL;
    std::unique_ptr<unsigned char[]> _opacityMask;
    int _maskRowBytes = 0;
};

// How a "#id" name reaches the resource manager's texture2D resources, which
// this layer cannot see: the manager registers its lookup here.
using RectangleTextureFinder = std::function<ObjectSmartPointer<RectangleTexture>(const std::string& id)>;
void SetRectangleTextureFinder(RectangleTextureFinder finder);

// "#" + id: the resource of that id. Any other name: a new texture from that
// file, uploaded at once, whose device texture the caller gives back.
ObjectSmartPointer<RectangleTexture> GetRectangleTexture(const std::string& name);
// The name is "#" + id, a resource the resource manager keeps and releases.
bool NamesResource(const std::string& name);
