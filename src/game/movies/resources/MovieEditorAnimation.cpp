/*
 * Turns the XML description of a movie animation into uploaded textures, one per frame in play
 * order. A sheet animation decodes one picture into the shared image buffer, copies the wanted
 * cells out of it, then passes them back through that same buffer one by one for upload. A frame
 * animation loads each numbered file into a texture of its own. The element's name picks between
 * the two, and the resource that comes back owns its frames until it is destroyed.
 */
#include "game/core/failure/Assert.h"
#include "game/media/images/Image.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/movies/resources/MovieEditorAnimationResource.h"
#include "game/movies/resources/TextureCutter.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr int DECIMAL_BASE = 10;

// The frame now in the decode buffer as an uploaded texture of its own.
RectangleTexture* UploadFrame(const TextureCutter& cutter)
{
    // The pixels travel through the shared buffer, so no other picture may be decoded between this
    // copy and the Upload below.
    cutter.CopyToImageBuffer();
    auto* frame = new RectangleTexture();
    frame->GetImage().width = cutter.GetWidth();
    frame->GetImage().height = cutter.GetHeight();
    frame->GetImage().components = cutter.GetComponents();
    frame->GetImage().alphaChannel = cutter.HasAlphaChannel();
    if (GetRenderDevice().UsesPow2Textures())
        Image::ExpandToPow2(frame->GetImage());
    // ExpandToPow2 may have enlarged the image's width and height, so the cell's own size is
    // passed first and the stored size second.
    frame->SetSizes(cutter.GetWidth(), cutter.GetHeight(), frame->GetImage().width, frame->GetImage().height);
    frame->SetLinearFilter(true);
    frame->Upload();
    return frame;
}

// Divides by ten until one digit is left: 120 goes to 12, then 1, which gives 3. Zero gives 1.
int DecimalDigits(int value)
{
    int digits = 1;
    for (; value >= DECIMAL_BASE; value /= DECIMAL_BASE)
        ++digits;
    return digits;
}

// Pads on the left only: 7 at width 3 becomes 007, while 1234 at width 3 stays as it is.
std::string ZeroPadded(int number, int width)
{
    std::string text = std::to_string(number);
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), '0');
    return text;
}

} // namespace

MovieEditorAnimationResource::~MovieEditorAnimationResource() noexcept(false)
{
    for (int i = 0; i < _frames.size(); ++i) {
        // SetFrameCount fills the slots with null, so a resource that was only partly filled can
        // still be destroyed.
        if (_frames[i] == nullptr)
            continue;
        _frames[i]->Release();
        delete _frames[i];
        _frames[i] = nullptr;
    }
}

// Only whole cells count: a 100x50 sheet with 30x20 cells has 3 columns and 2 rows, so numbers 0
// to 5 pass. The size test comes first, which keeps the divisions away from zero.
bool TextureCutter::CheckData(const Image& image, int width, int height, int number)
{
    if (width < 1 || height < 1 || width > image.width || height > image.height)
        return false;
    return number >= 0 && number < (image.width / width) * (image.height / height);
}

TextureCutter::TextureCutter(const Image& img, int width, int height, int number)
{
    ASSERT_TEXT(CheckData(img, width, height, number), "CheckData(img, width, height, number)");
    ASSERT(img.components == 3 || img.components == 4);
    _width = width;
    _height = height;
    _components = img.components;
    _alphaChannel = img.alphaChannel;
    // Repeats the check in case the assert lets execution go on; _pixels then stays empty and
    // CopyToImageBuffer does nothing.
    if (!CheckData(img, width, height, number))
        return;
    int columns = img.width / width;
    int row = number / columns;
    int column = number % columns;
    int left = column * width;
    // Cells are numbered from the top left, but the buffer holds the bottom row first. In a
    // 256x256 sheet with 64x64 cells, number 5 is row 1, column 1, so left is 64 and bottom is 256
    // - 64 * 2 = 128.
    int bottom = img.height - height * (row + 1);
    _pixels.resize(std::size_t(width) * height * PIXEL_BYTES);
    const unsigned char* source = ImageBuffer::Data();
    for (int y = 0; y < height; ++y)
        std::memcpy(&_pixels[std::size_t(y) * width * PIXEL_BYTES],
                    source + (std::size_t(bottom + y) * img.width + left) * PIXEL_BYTES,
                    std::size_t(width) * PIXEL_BYTES);
}

void TextureCutter::CopyToImageBuffer() const
{
    // The cell is written back tightly packed, with rows of its own width, so the receiving image
    // must take the cell's size and not the sheet's.
    if (!_pixels.empty())
        std::memcpy(ImageBuffer::Data(), _pixels.data(), _pixels.size());
}

ObjectSmartPointer<MovieEditorAnimationResource> ReadMovieAnimation(ObjectWeakPointer<XmlElement> element)
{
    std::string name = element->GetName();
    if (name == "Animation")
        return ReadSheetAnimation(element);
    if (name == "FrameAnimation")
        return ReadFrameAnimation(element);
    // An unknown kind ends in a null pointer, whereas the two readers answer bad numbers with a
    // resource that has no frames.
    ASSERT_TEXT(false, "the animation resource <" + name + "> is neither <Animation> nor <FrameAnimation>");
    return ObjectSmartPointer<MovieEditorAnimationResource>();
}

ObjectSmartPointer<MovieEditorAnimationResource> ReadSheetAnimation(ObjectWeakPointer<XmlElement> root)
{
    ASSERT(root->GetName() == "Animation");
    ObjectSmartPointer<MovieEditorAnimationResource> resource(new MovieEditorAnimationResource());
    std::string path = root->GetStringAttribute("path");
    int width = root->GetIntAttribute("width");
    ASSERT(width >= 1);
    int height = root->GetIntAttribute("height");
    ASSERT(height >= 1);
    int count = root->GetIntAttribute("count");
    ASSERT(count >= 1);
    int first = root->GetIntAttribute("first");
    ASSERT(0 <= first && first < count);
    int last = root->GetIntAttribute("last");
    ASSERT(0 <= last && last < count && first <= last);
    if (!(width >= 1 && height >= 1 && 0 <= first && first <= last && last < count))
        return resource;

    // Both ends are included: first 2 and last 5 give four frames, cut from cells 2 to 5.
    int n = last - first + 1;
    Image image;
    LoadImageFile(image, path);
    // Every cell is cut before the first upload, because UploadFrame overwrites the buffer that
    // holds the decoded sheet.
    std::vector<ObjectSmartPointer<TextureCutter>> cutters;
    for (int i = 0; i < n; ++i)
        cutters.emplace_back(new TextureCutter(image, width, height, first + i));
    resource->SetFrameCount(n);
    for (int i = 0; i < n; ++i)
        resource->SetFrame(i, UploadFrame(*cutters[std::size_t(i)].GetUnchecked()));
    return resource;
}

ObjectSmartPointer<MovieEditorAnimationResource> ReadFrameAnimation(ObjectWeakPointer<XmlElement> root)
{
    ASSERT(root->GetName() == "FrameAnimation");
    ObjectSmartPointer<MovieEditorAnimationResource> resource(new MovieEditorAnimationResource());
    std::string path = root->GetStringAttribute("path");
    std::string prefix = root->GetStringAttribute("prefix");
    std::string extension = root->GetStringAttribute("extension");
    int num_keys = root->GetIntAttribute("count");
    ASSERT(num_keys >= 1);
    int startKey = root->GetIntAttribute("start");
    ASSERT(startKey >= 0);
    int keyStep = root->GetIntAttribute("step");
    ASSERT(keyStep >= 1);
    if (!(num_keys >= 1 && startKey >= 0 && keyStep >= 1))
        return resource;

    resource->SetFrameCount(num_keys);
    // The width comes from start + count, not from the last number: a wider
    // last number is written in full.
    int numberWidth = DecimalDigits(startKey + num_keys);
    for (int i = 0; i < num_keys; ++i) {
        // With start 8, count 3 and step 1 the width is that of 11, so the names carry 08, 09 and
        // 10. With start 0, count 3 and step 50 the width is 1, giving 0, 50 and 100.
        int number = startKey + i * keyStep;
        std::string fileName = path + prefix + ZeroPadded(number, numberWidth) + "." + extension;
        if (i == 0) {
            // Checks that the frames are colour pictures; the cut is not used further.
            Image image;
            LoadImageFile(image, fileName);
            // Cell 0 at full picture size fits any non-empty picture, so what this really tests is
            // the component count asserted in the constructor.
            ObjectSmartPointer<TextureCutter> check(new TextureCutter(image, image.width, image.height, 0));
        }
        auto* frame = new RectangleTexture();
        frame->LoadImage(fileName);
        frame->SetLinearFilter(true);
        frame->Upload();
        resource->SetFrame(i, frame);
    }
    return resource;
}
