/*
 * Turns a picture file into 4-byte pixels in ImageBuffer and records its size in the caller's
 * Image. Load picks a decoder by extension and, when useCompressedData is set, sends the work to
 * JPEG replacements instead. Masked JPEGs and PNGs also pass through the scratch buffer, so each
 * load replaces the shared pixels and may replace the scratch ones; callers must use the result
 * before the next load.
 */
#include "game/media/images/ImageLoader.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/time/TimePauser.h"
#include "game/media/images/ImageBuffer.h"
#include "game/media/images/JpegDecoder.h"
#include "game/media/images/PngDecoder.h"
#include "game/media/images/TgaDecoder.h"
#include "platform/win32/files/FileSystem.h"

#include <cstring>

// Image::ReadInfo tests this too, so keep it unchanged between asking for a size and loading the
// picture, or the two may come from different files.
bool useCompressedData = false;

namespace {

constexpr int PIXEL_BYTES = 4;
constexpr std::size_t EXTENSION_LENGTH = 3;

} // namespace

void LoadImageFile(Image& image, const std::string& fileName)
{
    // The loader keeps its own copy of the name, since Load may rewrite it.
    ImageLoader loader(&image, fileName);
    loader.Load();
}

void ImageLoader::Load()
{
    TimePauser pause;
    ASSERT(_filename.length() > 4);
    ASSERT(_filename[_filename.length() - 4] == '.');
    std::string extension = _filename.substr(_filename.length() - EXTENSION_LENGTH);
    std::string stem = _filename.substr(0, _filename.length() - 4);

    if (extension == "jpg" || extension == "JPG") {
        _image->alphaChannel = false;
        if (useCompressedData)
            _filename = stem + "_b.jpg";
        LoadJpeg();
    } else if (extension == "tga" || extension == "TGA") {
        _image->alphaChannel = true;
        if (useCompressedData)
            LoadTgaOrReplacement(stem);
        else
            LoadTga();
    } else if (extension == "png" || extension == "PNG") {
        if (useCompressedData)
            LoadJpegWithMask(stem + "_pa.jpg", stem + "_pb.jpg");
        else
            LoadPng();
    } else {
        // Mixed case such as "Png" ends here as well, with the image untouched.
        ASSERT_TEXT(false, "the picture \"" + _filename + "\" is neither a jpg, a tga nor a png");
    }
}

void ImageLoader::LoadTgaOrReplacement(const std::string& stem)
{
    // Both texts are copied out because each exception is gone once its handler ends, and the
    // report needs the two together.
    std::string replacementFailure;
    {
        // The handler depends on failed checks arriving as exceptions while this scope lives. The
        // inner blocks end each scope before the final report, which is therefore made under the
        // caller's own failure handling.
        AssertionThrowScope scope;
        try {
            LoadJpegWithMask(stem + "_ta.jpg", stem + "_tb.jpg");
            return;
        } catch (const AssertionFailedException& e) {
            replacementFailure = e.GetText();
        }
    }
    std::string tgaFailure;
    {
        AssertionThrowScope scope;
        try {
            // A failed pair may have left a size and pixels behind; LoadTga sets width, height and
            // components anew, and Load has already set alphaChannel.
            LoadTga();
            return;
        } catch (const AssertionFailedException& e) {
            tgaFailure = e.GetText();
        }
    }
    REPORT_ERROR("\n[\n" + replacementFailure + "\n]\n[\n" + tgaFailure + "\n]");
}

void ImageLoader::LoadJpeg()
{
    // libjpeg writes the texture's pixel order itself, straight into the buffer.
    JpegPicture picture;
    DecodeJpegFile(_filename, JpegOutput::BGRA, ImageBuffer::Data(), picture);
    _image->width = picture.width;
    _image->height = picture.height;
    _image->components = PIXEL_BYTES;
    _image->alphaChannel = true;
}

void ImageLoader::LoadJpegWithMask(const std::string& colorName, const std::string& maskName)
{
    JpegPicture color;
    // The colour picture goes to the main buffer and the mask to the scratch buffer, so the second
    // decode does not destroy the first.
    DecodeJpegFile(colorName, JpegOutput::BGRA, ImageBuffer::Data(), color);
    _image->width = color.width;
    _image->height = color.height;

    JpegPicture mask;
    DecodeJpegFile(maskName, JpegOutput::FILE_COMPONENTS, ImageBuffer::ScratchData(), mask);
    ASSERT_TEXT(mask.components == 1, "components == 1, file " + maskName);
    ASSERT_TEXT(_image->width == mask.width, "_image->width == width, file " + maskName);
    ASSERT_TEXT(_image->height == mask.height, "_image->height == height, file " + maskName);
    // The merge below uses one index for both pictures, so with unequal sides or more than one
    // mask byte a pixel it would pair the wrong bytes.
    if (mask.components != 1 || _image->width != mask.width || _image->height != mask.height)
        return;

    const unsigned char* grey = ImageBuffer::ScratchData();
    unsigned char* pixel = ImageBuffer::Data();
    const std::size_t pixels = std::size_t(mask.width) * std::size_t(mask.height);
    for (std::size_t i = 0; i < pixels; ++i)
        pixel[i * PIXEL_BYTES + 3] = grey[i];
    // Both decodes store the bottom row first, so equal indexes mean the same pixel: grey[5]
    // replaces byte 23, the 255 that the BGRA decode put there.
    _image->components = PIXEL_BYTES;
    _image->alphaChannel = true;
}

void ImageLoader::LoadPng()
{
    PictureSource source = PictureSource::Open(_filename);
    if (!source.IsOpen())
        REPORT_ERROR(source.OpenFailure(_filename));

    // Starting at 0 means that nothing is copied below if the decode returns without setting a
    // size.
    int width = 0, height = 0;
    DecodePng(_filename, source, ImageBuffer::ScratchData(), width, height);
    source.Close();
    _image->width = width;
    _image->height = height;
    _image->components = PIXEL_BYTES;
    _image->alphaChannel = true;
    // Data() changes only in this copy, and just by the picture's own bytes: 100 x 50 pixels copy
    // 20000.
    std::memcpy(ImageBuffer::Data(), ImageBuffer::ScratchData(),
                std::size_t(width) * std::size_t(height) * PIXEL_BYTES);
}

void ImageLoader::LoadTga()
{
    // TGA pictures are never packed.
    std::string bytes;
    if (!win32::ReadWholeFile(_filename, bytes) || bytes.empty()) {
        // An empty file opens but holds no header.
        bool exists = win32::GetFileAttributes(_filename) != win32::INVALID_FILE_ATTRIBUTES;
        // A missing file fails this check by name; one that exists but gave no bytes gets only the
        // report below.
        ASSERT_TEXT(exists, "stream != NULL, file " + _filename);
        REPORT_ERROR(_filename + " - file corrupted");
        return;
    }
    int width = 0, height = 0;
    DecodeTga(_filename, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ImageBuffer::Data(), width,
              height);
    _image->width = width;
    _image->height = height;
    // alphaChannel is not set here, because Load sets it before choosing this path.
    _image->components = PIXEL_BYTES;
}
