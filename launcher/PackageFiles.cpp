#include "launcher/PackageFiles.h"

#include "launcher/LinkFreePaths.h"
#include "launcher/UnpackRecord.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace launcher {

namespace {

constexpr char LINE_END = '\n';
constexpr mode_t PERMISSION_BITS = 07777;
constexpr std::size_t READ_CHUNK = 1 << 16;
constexpr unsigned long CRC_BITS = 0xFFFFFFFFUL;

bool ParseLine(const std::string& line, PackedFile& file)
{
    long long size = 0;
    unsigned long crc = 0;
    unsigned permissions = 0;
    int pathStart = -1;
    if (std::sscanf(line.c_str(), "%lld %lx %o %n", &size, &crc, &permissions, &pathStart) != 3 || pathStart <= 0 ||
        std::size_t(pathStart) >= line.size() || size < 0 || crc > CRC_BITS || permissions > PERMISSION_BITS)
        return false;
    file.path = line.substr(std::size_t(pathStart));
    if (!UnpackRecord::IsInsideFolder(file.path))
        return false;
    file.size = off_t(size);
    file.crc = std::uint32_t(crc);
    file.permissions = mode_t(permissions);
    return true;
}

bool IsAsListed(const PackedFile& file, const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_size == file.size && (info.st_mode & PERMISSION_BITS) == file.permissions;
}

// The file's bytes have the CRC; false too when it cannot be read whole, or
// is no longer the file that was looked at.
bool HasCrc(const std::string& path, const struct stat& looked, std::uint32_t expected)
{
    // Not blocked by a pipe put in the file's place since it was looked at.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool same = fstat(fd, &info) == 0 && info.st_dev == looked.st_dev && info.st_ino == looked.st_ino;
    uLong crc = crc32(0L, Z_NULL, 0);
    off_t total = 0;
    std::vector<unsigned char> chunk(READ_CHUNK);
    while (same) {
        ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            same = false;
            break;
        }
        if (got == 0)
            break;
        crc = crc32(crc, chunk.data(), uInt(got));
        total += got;
    }
    close(fd);
    return same && total == looked.st_size && std::uint32_t(crc) == expected;
}

} // namespace

bool PackageFiles::Parse(const std::string& text, PackageFiles& files)
{
    if (text.empty() || text.back() != LINE_END)
        return false;
    PackageFiles parsed;
    for (std::size_t begin = 0, end; begin < text.size(); begin = end + 1) {
        end = text.find(LINE_END, begin);
        PackedFile file;
        if (!ParseLine(text.substr(begin, end - begin), file))
            return false;
        parsed._files.push_back(file);
    }
    files = parsed;
    return true;
}

std::vector<std::string> PackageFiles::NotWhole(const std::string& folder) const
{
    std::vector<std::string> notWhole;
    LinkFreePaths ways(folder);
    for (const PackedFile& file : _files) {
        const std::string path = folder + file.path;
        struct stat info;
        if (!ways.IsLinkFree(file.path) || lstat(path.c_str(), &info) != 0 || !IsAsListed(file, info) ||
            !HasCrc(path, info, file.crc))
            notWhole.push_back(file.path);
    }
    return notWhole;
}

bool PackageFiles::IsWhole(const std::string& folder, const std::string& path) const
{
    for (const PackedFile& file : _files) {
        if (file.path != path)
            continue;
        struct stat info;
        return LinkFreePaths(folder).IsLinkFree(file.path) && lstat((folder + file.path).c_str(), &info) == 0 &&
               IsAsListed(file, info) && HasCrc(folder + file.path, info, file.crc);
    }
    return false;
}

std::vector<std::string> PackageFiles::Paths() const
{
    std::vector<std::string> paths;
    for (const PackedFile& file : _files)
        paths.push_back(file.path);
    return paths;
}

std::vector<std::string> PackageFiles::NotAsListed(const std::string& folder) const
{
    std::vector<std::string> differing;
    LinkFreePaths ways(folder);
    for (const PackedFile& file : _files) {
        struct stat info;
        if (!ways.IsLinkFree(file.path) || lstat((folder + file.path).c_str(), &info) != 0 || !IsAsListed(file, info))
            differing.push_back(file.path);
    }
    return differing;
}

} // namespace launcher
