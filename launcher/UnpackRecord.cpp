#include "launcher/UnpackRecord.h"

#include "launcher/ContentHash.h"
#include "launcher/LinkFreePaths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace launcher {

namespace {

constexpr mode_t PERMISSION_BITS = 07777;
constexpr long NANOSECONDS_PER_SECOND = 1000000000L;
constexpr char LINE_END = '\n';
constexpr char SEAL_HEAD[] = "end ";

UnpackedFile FileOf(const std::string& path, const struct stat& info)
{
    UnpackedFile file;
    file.path = path;
    file.size = info.st_size;
    file.written = info.st_mtim;
    file.permissions = info.st_mode & PERMISSION_BITS;
    return file;
}

bool IsAsRecorded(const UnpackedFile& file, const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_size == file.size && info.st_mtim.tv_sec == file.written.tv_sec &&
           info.st_mtim.tv_nsec == file.written.tv_nsec && (info.st_mode & PERMISSION_BITS) == file.permissions;
}

// One file's line, without its line end; false when it is not one.
bool ParseLine(const std::string& line, UnpackedFile& file)
{
    long long size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    unsigned permissions = 0;
    int pathStart = -1;
    if (std::sscanf(line.c_str(), "%lld %lld.%ld %o %n", &size, &seconds, &nanoseconds, &permissions, &pathStart) !=
            4 ||
        pathStart <= 0 || std::size_t(pathStart) >= line.size())
        return false;
    if (size < 0 || nanoseconds < 0 || nanoseconds >= NANOSECONDS_PER_SECOND || permissions > PERMISSION_BITS)
        return false;
    file.path = line.substr(std::size_t(pathStart));
    // A path that could leave the game folder is no path the unpack made.
    if (!UnpackRecord::IsInsideFolder(file.path))
        return false;
    file.size = off_t(size);
    file.written.tv_sec = time_t(seconds);
    file.written.tv_nsec = nanoseconds;
    file.permissions = mode_t(permissions);
    return true;
}

} // namespace

namespace {

// Where the seal's line starts; npos when the text does not end in a line.
std::size_t SealStart(const std::string& text)
{
    if (text.empty() || text.back() != LINE_END)
        return std::string::npos;
    std::size_t previous = text.rfind(LINE_END, text.size() - 2);
    return previous == std::string::npos ? 0 : previous + 1;
}

std::size_t CountLines(const std::string& text, std::size_t end)
{
    return std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), LINE_END));
}

std::string Seal(const std::string& lines)
{
    // The hash line is no file's.
    std::size_t files = lines.empty() ? 0 : CountLines(lines, lines.size()) - 1;
    return SEAL_HEAD + std::to_string(files) + " " + ContentHash(lines) + LINE_END;
}

} // namespace

bool UnpackRecord::IsInsideFolder(const std::string& path)
{
    const std::string up = "..";
    return !path.empty() && path[0] != '/' && path != up && path.rfind(up + "/", 0) != 0 &&
           path.find("/" + up + "/") == std::string::npos &&
           (path.size() < up.size() + 1 || path.compare(path.size() - up.size() - 1, std::string::npos, "/" + up) != 0);
}

bool UnpackRecord::IsWhole(const std::string& text)
{
    std::size_t seal = SealStart(text);
    return seal != std::string::npos && seal > 0 &&
           text.compare(seal, std::string::npos, Seal(text.substr(0, seal))) == 0;
}

std::string UnpackRecord::Sealed(const std::string& lines) { return lines + Seal(lines); }

bool UnpackRecord::Parse(const std::string& text, const std::string& hash, UnpackRecord& record)
{
    if (!IsWhole(text))
        return false;
    const std::size_t seal = SealStart(text);
    std::size_t end = text.find(LINE_END);
    if (text.compare(0, end, hash) != 0 || end != hash.size())
        return false;
    UnpackRecord parsed;
    parsed._hash = hash;
    for (std::size_t begin = end + 1; begin < seal; begin = end + 1) {
        end = text.find(LINE_END, begin);
        UnpackedFile file;
        if (!ParseLine(text.substr(begin, end - begin), file))
            return false;
        parsed._files.push_back(file);
    }
    record = parsed;
    return true;
}

UnpackRecord UnpackRecord::OfFolder(const std::string& folder, const std::string& hash,
                                    const std::function<bool(const std::string&)>& leaveOut)
{
    UnpackRecord record;
    record._hash = hash;
    std::error_code error;
    // Not into a linked folder (the iterator's default): what lies there is
    // no file of the unpack.
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string path = entry->path().string().substr(folder.size());
        struct stat info;
        // A name with a line end cannot stand in a line; links and other
        // kinds are no files the package holds.
        if (path.find(LINE_END) != std::string::npos || leaveOut(path) || lstat(entry->path().c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        record._files.push_back(FileOf(path, info));
    }
    std::sort(record._files.begin(), record._files.end(),
              [](const UnpackedFile& a, const UnpackedFile& b) { return a.path < b.path; });
    return record;
}

std::string UnpackRecord::Text() const
{
    std::string text = _hash + LINE_END;
    for (const UnpackedFile& file : _files) {
        char attributes[96];
        std::snprintf(attributes, sizeof attributes, "%lld %lld.%09ld %o ", static_cast<long long>(file.size),
                      static_cast<long long>(file.written.tv_sec), static_cast<long>(file.written.tv_nsec),
                      static_cast<unsigned>(file.permissions));
        text += attributes + file.path + LINE_END;
    }
    return Sealed(text);
}

std::vector<std::string> UnpackRecord::Differing(const std::string& folder) const
{
    std::vector<std::string> differing;
    LinkFreePaths ways(folder);
    for (const UnpackedFile& file : _files) {
        struct stat info;
        if (!ways.IsLinkFree(file.path) || lstat((folder + file.path).c_str(), &info) != 0 || !IsAsRecorded(file, info))
            differing.push_back(file.path);
    }
    return differing;
}

} // namespace launcher
