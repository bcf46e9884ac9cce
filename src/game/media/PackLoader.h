#pragma once
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <png.h>

// One member of the pack: its bytes lie inside the archive image, never copied.
struct PackItem {
    int size;
    const unsigned char* data;
};

// The texture pack: the tar archive "textures.tar" read whole into memory on
// first use and indexed by member name, lower case, with forward slashes.
// Pictures found there are decoded straight from memory. Archives as GNU tar
// and POSIX ustar write them are read, long member names included.
class PackLoader {
public:
    static constexpr const char* ARCHIVE_NAME = "textures.tar";

    // Reads the archive; a missing or empty one leaves the pack unloaded.
    explicit PackLoader(const std::string& archiveName);
    PackLoader(const PackLoader&) = delete;
    PackLoader& operator=(const PackLoader&) = delete;

    // The program's pack, read from the current folder on the first call.
    static PackLoader& Instance();
    // Drops the program's pack, so the next Instance reads the archive again
    // (tests change the archive between cases).
    static void ResetInstance();

    bool IsLoaded() const { return _loaded; }
    // Looks the name up, or failing that its "_b" replacement; the member found
    // becomes the current item.
    bool Find(const std::string& name);
    const unsigned char* CurrentData() const { return _currentItemData; }
    int CurrentSize() const { return _currentItemSize; }

    // A libjpeg source over bytes in memory. Reading past the end gives libjpeg
    // an end-of-image marker and a corrupt-data warning, never bytes beyond.
    static void SetJpegSource(j_decompress_ptr cinfo, const unsigned char* data, std::size_t size);
    static void JpegInitSource(j_decompress_ptr cinfo);
    static boolean JpegFillInput(j_decompress_ptr cinfo);
    static void JpegSkipInput(j_decompress_ptr cinfo, long count);

    // A libpng reader over bytes in memory; io is a PngMemoryReader. Reading
    // past the end is a libpng error.
    struct PngMemoryReader {
        const unsigned char* data;
        std::size_t size;
        std::size_t position;
    };
    static void PngRead(png_structp png, png_bytep destination, png_size_t length);

private:
    void Walk(const std::string& archiveName, std::size_t archiveSize);
    void Index(std::string name, char typeFlag, const unsigned char* data, std::size_t size);

    bool _loaded = false;
    std::unique_ptr<unsigned char[]> _tarImage;
    const unsigned char* _currentItemData = nullptr;
    int _currentItemSize = 0;
    std::map<std::string, PackItem> _packItems;
};

// The whole file, opened with mode "rb"; null for a missing or empty file or a
// short read. size, when given, receives the length (0 on failure).
std::unique_ptr<unsigned char[]> ReadWholeFile(const std::string& fileName, std::size_t* size = nullptr);
