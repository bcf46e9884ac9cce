/*
 * Loads pictures from files or, for marked names, through a registered finder, and draws them at
 * their own size. LoadImage decodes and records both the picture's and the texture's size; Upload
 * then creates the device texture and, if asked, builds a bit mask from the same decoded pixels.
 * The decode buffer is shared, so Upload must come before another picture is decoded. Draw and the
 * mask tests rely on the recorded sizes.
 */
#include "game/media/textures/RectangleTexture.h"

#include "game/core/failure/Assert.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr int ALPHA_BYTE = 3;
constexpr int BITS_PER_BYTE = 8;
const char RESOURCE_MARK = '#';

RectangleTextureFinder& Finder()
{
    // Created on first use, so a finder can be registered at any point of start-up.
    static RectangleTextureFinder finder;
    return finder;
}

} // namespace

RectangleTexture::RectangleTexture(bool needInMemory) : _needInMemory(needInMemory)
{
    if (needInMemory)
        _opacityLevel = DEFAULT_OPACITY_LEVEL;
}

RectangleTexture::RectangleTexture(const std::string& fileName) : _needInMemory(false) { LoadImage(fileName); }

RectangleTexture::~RectangleTexture() noexcept(false)
{
    // Takes the texture off the device's register while the object is still whole.
    SetDynamic(false);
    GetImage().FreeData();
}

void RectangleTexture::LoadImage(const std::string& path)
{
    LoadImageFile(GetImage(), path);
    // Read before the padding changes the image: a 100 by 60 picture keeps that size here, while
    // its texture may become 128 by 64.
    _origWidth = GetImage().width;
    _origHeight = GetImage().height;
    if (GetRenderDevice().UsesPow2Textures())
        Image::ExpandToPow2(GetImage());
    // Always with an alpha channel, so the mask and the blending have one.
    GetImage().alphaChannel = true;
    _textureWidth = GetImage().width;
    _textureHeight = GetImage().height;
}

void RectangleTexture::LoadImageSize(const std::string& path)
{
    Image::ReadInfo(GetImage(), path);
    _origWidth = GetImage().width;
    _origHeight = GetImage().height;
    _textureWidth = Image::PowerOfTwoSide(GetImage().width);
    _textureHeight = Image::PowerOfTwoSide(GetImage().height);
}

void RectangleTexture::Upload()
{
    GetRenderDevice().CreateTexture(this);
    if (!_needInMemory) {
        GetImage().FreeData();
        return;
    }
    // The mask is built once; a later upload only makes the device texture again.
    if (_opacityMask != nullptr)
        return;
    ASSERT(GetImage().alphaChannel == true);
    ASSERT(GetImage().components == 4);
    // The loop below steps 4 bytes a pixel and reads rows of the texture's width, so any other
    // layout gets no mask.
    if (_origWidth <= 0 || _origHeight <= 0 || GetImage().components != PIXEL_BYTES || _textureWidth < _origWidth)
        return;
    // Rounded up to whole bytes: a picture 10 wide takes (10 + 7) / 8 = 2 bytes a row.
    _maskRowBytes = (_origWidth + BITS_PER_BYTE - 1) / BITS_PER_BYTE;
    std::size_t maskBytes = std::size_t(_maskRowBytes) * std::size_t(_origHeight);
    // make_unique zeroes the bytes, so the loop only has to set the bits of opaque pixels.
    _opacityMask = std::make_unique<unsigned char[]>(maskBytes);
    const unsigned char* pixels = ImageBuffer::Data();
    for (int row = 0; row < _origHeight; ++row)
        for (int x = 0; x < _origWidth; ++x) {
            // Rows are as long as the texture, not the picture: at a texture width of 128, pixel
            // (5, 2) is number 261 and its alpha is byte 1047.
            std::size_t pixel = std::size_t(row) * std::size_t(_textureWidth) + std::size_t(x);
            // The lowest bit is the leftmost pixel: x = 10 goes to byte 1, bit 2 of its row.
            // IsOpaquePixel reads it back the same way.
            if (pixels[pixel * PIXEL_BYTES + ALPHA_BYTE] >= _opacityLevel)
                _opacityMask[std::size_t(row) * _maskRowBytes + x / BITS_PER_BYTE] |=
                    static_cast<unsigned char>(1u << (x % BITS_PER_BYTE));
        }
}

bool RectangleTexture::IsOpaquePixel(int x, int y) const
{
    // Without a mask every point counts as not opaque.
    if (_opacityMask == nullptr || x < 0 || y < 0 || x >= _origWidth || y >= _origHeight)
        return false;
    return (_opacityMask[std::size_t(y) * _maskRowBytes + x / BITS_PER_BYTE] >> (x % BITS_PER_BYTE)) & 1;
}

void RectangleTexture::SetSizes(int origWidth, int origHeight, int textureWidth, int textureHeight)
{
    _origWidth = origWidth;
    _origHeight = origHeight;
    _textureWidth = textureWidth;
    _textureHeight = textureHeight;
}

void RectangleTexture::Draw(Point position)
{
    ASSERT(_textureWidth > 0 && _textureHeight > 0);
    if (_textureWidth <= 0 || _textureHeight <= 0)
        return;
    // Only the picture's share of the texture is shown: 100 of 128 gives u up to 0.78125, and 60
    // of 64 gives v up to 0.9375.
    GetRenderDevice().DrawRectUV(Rect(position.x, position.y, _origWidth, _origHeight), 0,
                                 float(_origWidth) / float(_textureWidth), 0,
                                 float(_origHeight) / float(_textureHeight));
}

ObjectSmartPointer<RectangleTexture> RectangleTexture::FromXml(ObjectWeakPointer<XmlElement> element)
{
    std::string path = element->GetStringAttribute("path");
    ObjectSmartPointer<RectangleTexture> res(new RectangleTexture());
    res->LoadImageSize(path);
    res->_needInMemory = element->GetBoolAttributeOrDef("needInMemory", true);
    if (res->_needInMemory) {
        res->_opacityLevel = element->GetIntAttributeOrDef("opacityLevel", DEFAULT_OPACITY_LEVEL);
        // At 0 every pixel is opaque; at 256 none is, since alpha ends at 255.
        ASSERT(0 <= res->_opacityLevel && res->_opacityLevel <= 256);
    }
    return res;
}

bool NamesResource(const std::string& name) { return !name.empty() && name[0] == RESOURCE_MARK; }

void SetRectangleTextureFinder(RectangleTextureFinder finder) { Finder() = std::move(finder); }

ObjectSmartPointer<RectangleTexture> GetRectangleTexture(const std::string& name)
{
    if (NamesResource(name)) {
        std::string id = name.substr(1);
        // Calling an empty std::function would throw, so a missing finder is reported and gives a
        // null pointer.
        if (!Finder()) {
            REPORT_ERROR("Resource '" + id + "' not found");
            return ObjectSmartPointer<RectangleTexture>();
        }
        return Finder()(id);
    }
    // This constructor leaves the in-memory flag off, so Upload frees the pixels and builds no
    // mask.
    ObjectSmartPointer<RectangleTexture> texture(new RectangleTexture(name));
    texture->Upload();
    return texture;
}
