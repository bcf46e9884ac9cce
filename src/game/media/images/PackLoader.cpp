#include "game/media/images/PackLoader.h"

#include "game/core/failure/Assert.h"
#include "game/core/files/Files.h"
#include "game/core/text/String.h"
#include "platform/win32/files/FileSystem.h"

#include <cstring>
#include <memory>

namespace {

constexpr std::size_t BLOCK = 512;
constexpr std::size_t NAME_FIELD = 0, NAME_LENGTH = 100;
constexpr std::size_t SIZE_FIELD = 124, SIZE_LENGTH = 12;
constexpr std::size_t TYPE_FIELD = 156;
constexpr std::size_t MAGIC_FIELD = 257;
constexpr std::size_t PREFIX_FIELD = 345, PREFIX_LENGTH = 155;
// POSIX ustar: "ustar", a zero byte and version "00"; GNU writes "ustar  " and
// keeps other data where POSIX has the name prefix.
constexpr char POSIX_MAGIC[] = "ustar\0"
                               "00";

// Type flags of headers that describe the next member instead of being one.
constexpr char GNU_LONG_NAME = 'L';
constexpr char GNU_LONG_LINK = 'K';
constexpr char PAX_HEADER = 'x';
constexpr char PAX_GLOBAL_HEADER = 'g';
constexpr char DIRECTORY = '5';

std::string Field(const unsigned char* header, std::size_t offset, std::size_t length)
{
    const char* text = reinterpret_cast<const char*>(header + offset);
    return std::string(text, strnlen(text, length));
}

// The octal size field: digits and spaces up to the first zero byte, as tar
// writes it. False for anything else, so a broken header is not walked on.
bool ParseSize(const unsigned char* header, std::uint64_t& size)
{
    size = 0;
    for (std::size_t i = 0; i < SIZE_LENGTH && header[SIZE_FIELD + i] != 0; ++i) {
        char c = char(header[SIZE_FIELD + i]);
        if (c == ' ')
            continue;
        if (c < '0' || c > '7')
            return false;
        size = size * 8 + std::uint64_t(c - '0');
    }
    return true;
}

// The "path" record of a pax extended header ("<length> path=<name>\n"), or "".
std::string PaxPath(const unsigned char* data, std::size_t size)
{
    std::string records(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at < records.size()) {
        std::size_t space = records.find(' ', at);
        if (space == std::string::npos)
            break;
        std::size_t length = 0;
        for (std::size_t i = at; i < space; ++i) {
            if (records[i] < '0' || records[i] > '9' || length > records.size())
                return "";
            length = length * 10 + std::size_t(records[i] - '0');
        }
        if (length <= space - at + 1 || length > records.size() - at)
            break;
        std::string record = records.substr(space + 1, length - (space - at) - 2);
        if (String::IsHeadCut(record, "path="))
            return record;
        at += length;
    }
    return "";
}

std::unique_ptr<PackLoader>& InstanceSlot()
{
    static std::unique_ptr<PackLoader> instance;
    return instance;
}

} // namespace

PackLoader::PackLoader(const std::string& archiveName)
{
    // A missing or empty archive leaves the pack unloaded.
    if (!win32::ReadWholeFile(archiveName, _tarImage) || _tarImage.empty())
        return;
    Walk(archiveName);
    _loaded = !_packItems.empty();
}

void PackLoader::Walk(const std::string& archiveName)
{
    const std::size_t archiveSize = _tarImage.size();
    // A long name from a GNU or pax header before the member it names.
    std::string longName;
    std::size_t offset = 0;
    // Every header and every member must lie wholly inside the archive.
    while (archiveSize - offset >= BLOCK) {
        const unsigned char* header = reinterpret_cast<const unsigned char*>(_tarImage.data()) + offset;
        std::string name = Field(header, NAME_FIELD, NAME_LENGTH);
        if (name.empty())
            break;
        std::uint64_t size = 0;
        if (!ParseSize(header, size)) {
            REPORT_ERROR(archiveName + " - broken member header at byte " + std::to_string(offset));
            return;
        }
        const unsigned char* data = header + BLOCK;
        std::size_t left = archiveSize - offset - BLOCK;
        if (size > left) {
            REPORT_ERROR(archiveName + " - member " + name + " runs past the end of the archive");
            return;
        }

        char typeFlag = char(header[TYPE_FIELD]);
        if (!longName.empty()) {
            name = longName;
            longName.clear();
        } else if (std::memcmp(header + MAGIC_FIELD, POSIX_MAGIC, sizeof POSIX_MAGIC - 1) == 0) {
            std::string prefix = Field(header, PREFIX_FIELD, PREFIX_LENGTH);
            if (!prefix.empty())
                name = prefix + "/" + name;
        }

        if (typeFlag == GNU_LONG_NAME)
            longName = Field(data, 0, std::size_t(size));
        else if (typeFlag == PAX_HEADER)
            longName = PaxPath(data, std::size_t(size));
        else if (typeFlag != GNU_LONG_LINK && typeFlag != PAX_GLOBAL_HEADER)
            Index(name, typeFlag, data, std::size_t(size));

        std::size_t blocks = (std::size_t(size) + BLOCK - 1) / BLOCK;
        offset += BLOCK + std::min(blocks * BLOCK, left);
    }
}

void PackLoader::Index(std::string name, char typeFlag, const unsigned char* data, std::size_t size)
{
    std::string key = ToLowerAscii(name);
    String::IsHeadCut(key, "./");
    if (key.empty() || key.back() == '/' || typeFlag == DIRECTORY)
        return;
    // Members of 2 GiB and more are no pictures; the item size is an int.
    if (size > std::size_t(0x7FFFFFFF))
        return;
    _packItems[key] = PackItem{int(size), data};
}

PackLoader& PackLoader::Instance()
{
    std::unique_ptr<PackLoader>& instance = InstanceSlot();
    if (!instance)
        instance.reset(new PackLoader(ARCHIVE_NAME));
    return *instance;
}

void PackLoader::ResetInstance() { InstanceSlot().reset(); }

bool PackLoader::Find(const std::string& name)
{
    ASSERT(_packItems.size());
    std::string key = ToLowerAscii(SlashesFromBackslashes(name));
    auto found = _packItems.find(key);
    // A picture the pack lacks may be there as its "_b" replacement.
    if (found == _packItems.end() && key.length() > 4)
        found = _packItems.find(key.substr(0, key.length() - 4) + "_b." + key.substr(key.length() - 3));
    if (found == _packItems.end())
        return false;
    _currentItemData = found->second.data;
    _currentItemSize = found->second.size;
    return true;
}
