#pragma once
#include <cstddef>
#include <map>
#include <string>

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

private:
    void Walk(const std::string& archiveName);
    void Index(std::string name, char typeFlag, const unsigned char* data, std::size_t size);

    bool _loaded = false;
    // The archive's bytes; the members point into them.
    std::string _tarImage;
    const unsigned char* _currentItemData = nullptr;
    int _currentItemSize = 0;
    std::map<std::string, PackItem> _packItems;
};
