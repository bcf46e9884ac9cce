/*
 * Finds a picture's size and component count without decoding its pixels, backed by one shared
 * list of entries that is read from and written to an XML file per locale. Image::ReadInfo
 * searches the list first and on a miss picks a header reader by the file's extension; of those
 * readers only the PNG one adds its result to the list. LoadGfxFileInfo empties the list before
 * filling it, so sizes gathered earlier are lost unless SaveGfxFileInfo ran before.
 */
#include "game/media/images/GfxFileInfo.h"

#include "game/core/failure/Assert.h"
#include "game/core/files/Files.h"
#include "game/media/images/Image.h"
#include "game/media/images/ImageLoader.h"
#include "game/media/images/JpegDecoder.h"
#include "game/media/images/PngDecoder.h"
#include "game/media/images/TgaDecoder.h"
#include "game/storage/Locale.h"
#include "platform/win32/files/FileSystem.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t RESERVED_ENTRIES = 1200;
constexpr int PIXEL_BYTES = 4;
constexpr int JPEG_COMPONENTS = 3;
constexpr std::size_t EXTENSION_LENGTH = 3;

// Walks the element, then its children recursively, and writes an attribute back only when a token
// was replaced.
void ReplaceLocaleInAttributes(TiXmlElement* element, const std::string& locale)
{
    for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        std::string value = attribute->Value();
        bool changed = false;
        ReplaceBracketedToken(value, "[locale]", locale, changed);
        if (changed)
            attribute->SetValue(value.c_str());
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        ReplaceLocaleInAttributes(child, locale);
}

int IntAttribute(const TiXmlElement* element, const char* name)
{
    // A missing attribute, or text that does not start with a number, leaves 0.
    int value = 0;
    const char* text = element->Attribute(name);
    if (text)
        std::sscanf(text, "%d", &value);
    return value;
}

// The size from a JPEG's header: the pack, the file, or the file's "_b" form.
// Answers the header's component count.
int ReadJpegSize(Image& image, const std::string& name, const std::string& stem, const std::string& extension)
{
    PictureSource source = PictureSource::Open(name);
    if (!source.IsOpen())
        source.file = win32::OpenFile(stem + "_b." + extension, "rb");
    ASSERT_TEXT(source.IsOpen(), "f != NULL, file " + name);
    // Handing back the caller's own count makes the assignment in ReadInfo change nothing when no
    // file was found.
    if (!source.IsOpen())
        return image.components;
    JpegPicture picture;
    // The null destination stops DecodeJpeg after the header, so ImageBuffer keeps its picture;
    // FILE_COMPONENTS makes the count the file's own, not the 4 of BGRA.
    DecodeJpeg(name, source, JpegOutput::FILE_COMPONENTS, nullptr, picture);
    ASSERT_TEXT(source.Close(), "!f || fclose(f) == 0");
    image.width = picture.width;
    image.height = picture.height;
    return picture.components;
}

void ReadTgaSize(Image& image, const std::string& name)
{
    std::FILE* f = win32::OpenFile(name, "rb");
    if (!f)
        return;
    // Only the header is read, and got tells Read how many of these bytes were really filled.
    unsigned char bytes[TgaHeader::SIZE];
    std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    TgaHeader header;
    if (!header.Read(bytes, got))
        return;
    image.width = header.width;
    image.height = header.height;
    // Always 4, whatever the file stores, to agree with what ImageLoader::LoadTga reports after a
    // decode.
    image.components = PIXEL_BYTES;
}

void ReadPngSize(Image& image, const std::string& name)
{
    PictureSource source = PictureSource::Open(name);
    if (!source.IsOpen())
        return;
    // The image is written only after the header was read, so a failed read leaves it as the
    // caller passed it.
    int width = 0, height = 0;
    bool read = ReadPngHeader(name, source, width, height);
    source.Close();
    if (!read)
        return;
    image.width = width;
    image.height = height;
    image.components = PIXEL_BYTES;
    image.alphaChannel = true;
    // The next ReadInfo with this exact name is answered from the list. The original sizes are
    // whatever the caller had in image, since the header does not supply them. The push may move
    // the entries, so no reference into the list may be held across this call.
    GfxFileInfo().push_back(
        GfxFileInfoEntry{name, width, height, image.origWidth, image.origHeight, PIXEL_BYTES, true});
}

} // namespace

std::vector<GfxFileInfoEntry>& GfxFileInfo()
{
    // Built on the first call, so the list is usable however early it is asked for.
    static std::vector<GfxFileInfoEntry> entries;
    return entries;
}

std::string GfxFileInfoPath() { return "local/" + GetLocale() + "/GfxFileInfo.xml"; }

void LoadGfxFileInfo()
{
    std::vector<GfxFileInfoEntry>& entries = GfxFileInfo();
    entries.clear();
    entries.reserve(RESERVED_ENTRIES);
    TiXmlDocument document;
    if (!document.LoadFile(win32::NativePath(GfxFileInfoPath()).c_str()))
        return;
    TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return;
    // Must come before the entries are copied out: ReadInfo compares whole names, and a name still
    // holding "[locale]" would not match the real path.
    ReplaceLocaleInAttributes(root, GetLocale());
    for (const TiXmlElement* file = root->FirstChildElement(); file; file = file->NextSiblingElement()) {
        GfxFileInfoEntry entry;
        const char* name = file->Attribute("fileName");
        entry.fileName = name ? name : "";
        const char* alpha = file->Attribute("alphaChannel");
        // Only the exact text "true" counts; a missing attribute or another spelling gives false.
        entry.alphaChannel = alpha && std::strcmp(alpha, "true") == 0;
        entry.components = IntAttribute(file, "components");
        entry.width = IntAttribute(file, "width");
        entry.height = IntAttribute(file, "height");
        entry.origWidth = IntAttribute(file, "origWidth");
        entry.origHeight = IntAttribute(file, "origHeight");
        entries.push_back(entry);
    }
}

void SaveGfxFileInfo()
{
    TiXmlDocument document;
    TiXmlElement root("root");
    for (const GfxFileInfoEntry& entry : GfxFileInfo()) {
        TiXmlElement file("File");
        file.SetAttribute("fileName", entry.fileName.c_str());
        file.SetAttribute("width", entry.width);
        file.SetAttribute("height", entry.height);
        file.SetAttribute("origWidth", entry.origWidth);
        file.SetAttribute("origHeight", entry.origHeight);
        file.SetAttribute("alphaChannel", entry.alphaChannel ? "true" : "false");
        file.SetAttribute("components", entry.components);
        // TinyXML inserts a copy, so the local element may go out of scope; its attributes must be
        // set before this, and root must be complete before it goes into the document.
        root.InsertEndChild(file);
    }
    document.InsertEndChild(root);
    document.SaveFile(win32::NativePath(GfxFileInfoPath()).c_str());
}

void Image::ReadInfo(Image& image, const std::string& fileName)
{
    // A linear, case-sensitive search in which the first of several equal names wins. It runs
    // before useCompressedData is looked at, so a listed size is used in either mode.
    for (const GfxFileInfoEntry& entry : GfxFileInfo()) {
        if (entry.fileName == fileName) {
            image.alphaChannel = entry.alphaChannel;
            image.components = entry.components;
            image.width = entry.width;
            image.height = entry.height;
            image.origWidth = entry.origWidth;
            image.origHeight = entry.origHeight;
            return;
        }
    }

    ASSERT(fileName.length() > 4);
    ASSERT(fileName[fileName.length() - 4] == '.');
    // Without this return a name of one or two characters would wrap the unsigned subtraction
    // below and make substr throw.
    if (fileName.length() <= 4)
        return;
    // For "ui/a.png" the extension is "png" and the stem "ui/a".
    std::string extension = fileName.substr(fileName.length() - EXTENSION_LENGTH);
    std::string stem = fileName.substr(0, fileName.length() - 4);
    bool isTga = extension == "tga" || extension == "TGA";
    bool isPng = extension == "png" || extension == "PNG";

    if (useCompressedData && !isTga) {
        image.alphaChannel = isPng;
        image.components = isPng ? PIXEL_BYTES : JPEG_COMPONENTS;
        // A PNG's size is taken from its mask, "ui/a_pb.jpg", which will do because
        // LoadJpegWithMask insists that mask and colour picture have equal sides.
        std::string replacement = stem + (isPng ? "_pb.jpg" : "_b.jpg");
        // The returned count is dropped: a mask has one component, while the PNG it stands for is
        // described with 4.
        ReadJpegSize(image, replacement, replacement.substr(0, replacement.length() - 4), "jpg");
        return;
    }
    if (extension == "jpg" || extension == "JPG") {
        image.alphaChannel = false;
        // A name with a zero byte inside would be cut short by C file calls, so it is refused
        // here.
        ASSERT_TEXT(std::strlen(fileName.c_str()) == fileName.length(), "filename == filename.c_str()");
        image.components = ReadJpegSize(image, fileName, stem, extension);
    } else if (isTga) {
        image.alphaChannel = true;
        ReadTgaSize(image, fileName);
    } else if (isPng) {
        ReadPngSize(image, fileName);
    }
}
