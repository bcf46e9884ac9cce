#include "launcher/OwnEntries.h"

#include "launcher/GameFolder.h"
#include "launcher/LauncherText.h"
#include "platform/win32/files/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace launcher {

namespace {

// What the program writes into its data folder: its store with the files of
// its safe save, and its log.
constexpr char STORE_FILE_NAME[] = "Storage.xml";
constexpr char LOG_FILE_NAME[] = "log.htm";
// What a file's write in steps (a new file moved over the name) leaves when
// it is cut short.
constexpr char NEW_SUFFIX[] = ".new";
constexpr char LINE_END = '\n';
// A refusal names a few entries, enough to find the folder by.
constexpr std::size_t NAMED_AT_MOST = 3;

bool IsFileAt(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The record's text at the path, when it is a file and whole as the launcher
// writes it.
bool ReadWholeRecord(const std::string& path, std::string& text)
{
    return IsFileAt(path) && win32::ReadWholeFile(path, text) && UnpackRecord::IsWhole(text);
}

} // namespace

OwnEntries::OwnEntries(const PackageFiles& package, std::string folder) : _folder(std::move(folder)), _package(package)
{
    for (const std::string& path : package.Paths())
        _files.insert(path);
    // The files of the unpack before, of whichever package: a whole unpack of
    // a new one takes their place.
    std::string text;
    UnpackRecord record;
    if (ReadWholeRecord(_folder + COMPLETION_MARKER_NAME, text) &&
        UnpackRecord::Parse(text, text.substr(0, text.find(LINE_END)), record))
        for (const UnpackedFile& file : record.Files())
            _files.insert(file.path);
    for (const std::string& file : _files)
        for (std::size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
            _folders.insert(file.substr(0, slash));
    _folders.insert(DATA_FOLDER_NAME);
}

bool OwnEntries::IsStoredByTheProgram(const std::string& name)
{
    return name.compare(0, std::strlen(STORE_FILE_NAME), STORE_FILE_NAME) == 0 || name == LOG_FILE_NAME;
}

bool OwnEntries::IsFile(const std::string& path) const
{
    if (_files.count(path) != 0)
        return true;
    const std::string data = std::string(DATA_FOLDER_NAME) + "/";
    for (const std::string& launchers :
         {std::string(COMPLETION_MARKER_NAME), std::string(STOPPED_UNPACK_MARKER_NAME), data + LOADER_PICTURE_NAME})
        if (path == launchers || path == launchers + NEW_SUFFIX)
            return true;
    return path.compare(0, data.size(), data) == 0 && path.find('/', data.size()) == std::string::npos &&
           IsStoredByTheProgram(path.substr(data.size()));
}

bool OwnEntries::IsFolder(const std::string& path) const { return _folders.count(path) != 0; }

bool OwnEntries::HoldsWholeRecord() const
{
    std::string text;
    return ReadWholeRecord(_folder + COMPLETION_MARKER_NAME, text) ||
           ReadWholeRecord(_folder + STOPPED_UNPACK_MARKER_NAME, text);
}

std::string OwnEntries::WhyNotShownOurs() const
{
    std::error_code error;
    if (std::filesystem::is_empty(_folder, error))
        return "";
    if (error)
        return ", which cannot be read: " + error.message();
    // No user writes the launcher's seal.
    if (HoldsWholeRecord())
        return "";
    // Otherwise each entry must be one of ours, and one at least a file of
    // the package's byte for byte: a name alone proves nothing, since anybody
    // may give a file of theirs one of ours.
    std::vector<std::string> strays;
    Walk("", strays, false, false, Ours());
    if (!strays.empty())
        return NotOurs(strays);
    for (const std::string& path : _package.Paths())
        if (_package.IsWhole(_folder, path))
            return "";
    return ", which holds no file of the screensaver's as it made it, only names of them (nothing there is changed)";
}

std::string OwnEntries::NotOurs(const std::vector<std::string>& strays)
{
    return ", which holds what is not the screensaver's: " + NamesListed(strays, NAMED_AT_MOST) +
           " (nothing there is changed)";
}

OwnEntries::Judge OwnEntries::Ours() const
{
    // A link in the place of an entry of ours is ours: removing it removes
    // nothing behind it.
    return [this](const std::string& path, const struct stat& info) {
        return S_ISDIR(info.st_mode) ? IsFolder(path) : IsFile(path) || (S_ISLNK(info.st_mode) && IsFolder(path));
    };
}

std::vector<std::string> OwnEntries::RemoveOurs(bool keepStored) const
{
    std::vector<std::string> strays;
    Walk("", strays, true, keepStored, Ours());
    return strays;
}

void OwnEntries::Walk(const std::string& inside, std::vector<std::string>& strays, bool remove, bool keepStored,
                      const Judge& ours) const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder + inside, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = inside + name;
        const std::string full = _folder + path;
        struct stat info;
        if (lstat(full.c_str(), &info) != 0)
            continue;
        const bool folder = S_ISDIR(info.st_mode);
        if (!ours(path, info)) {
            strays.push_back(folder ? path + "/" : path);
            continue;
        }
        if (folder) {
            Walk(path + "/", strays, remove, keepStored, ours);
            // One that kept something (a stored file, what is not ours) stays.
            if (remove)
                rmdir(full.c_str());
            continue;
        }
        const bool stored =
            S_ISREG(info.st_mode) && path == std::string(DATA_FOLDER_NAME) + "/" + name && IsStoredByTheProgram(name);
        if (remove && !(keepStored && stored))
            unlink(full.c_str());
    }
}

} // namespace launcher
