/*
 * Lists the entries of a folder that match a wildcard mask, as a search that is opened, stepped
 * through and closed. FindFirstFile reads the whole folder at once, keeps the sorted matches with
 * their attributes in a FindSearch on the heap and hands out the first; FindNextFile goes on
 * through that snapshot without touching the disk. The caller owns the handle and must end with
 * FindClose, after which it is no longer valid.
 */
#include "platform/win32/files/FindFile.h"

#include "platform/win32/files/FileNames.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <vector>

namespace win32 {

struct FindSearch {
    std::vector<FindData> entries;
    // Index of the entry FindNextFile hands out next; entries.size() is the end.
    std::size_t next = 0;
};

namespace {

bool Match(const char* pattern, const char* name)
{
    // Greedy star matching with one backtrack point.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && UpperAscii(*pattern) == UpperAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // Lets the last star take one more character and tries again behind it. For "*ab" and
            // "aab" the star first takes nothing, "b" fails on the second "a", then the star takes
            // the first "a" and the rest fits.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the name match nothing; any other rest means the name is too short.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

// NameLess alone would put a name such as "!a" ahead of the dot entries.
int ListingRank(const std::string& name)
{
    if (name == ".")
        return 0;
    if (name == "..")
        return 1;
    return 2;
}

} // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    if (Match(pattern.c_str(), name.c_str()))
        return true;
    // "name.*" also matches a bare "name", as "*.*" matches every name.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return Match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

FindHandle FindFirstFile(const std::string& mask, FindData& data)
{
    std::string slashed = mask;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // Only the last part is a pattern; the folder before it is looked up as a plain path.
    auto slash = slashed.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    std::string native = folder.empty() ? std::string() : NativePath(folder);
    if (!native.empty() && native.back() != '/')
        native += '/';
    DIR* dir = opendir(native.empty() ? "." : native.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_FIND_HANDLE;
    }
    auto search = new FindSearch;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (!MatchesWildcard(pattern, name))
            continue;
        std::uint32_t attributes = AttributesOf(native + name, name);
        if (attributes != INVALID_FILE_ATTRIBUTES) // gone since it was listed
            search->entries.push_back(FindData{attributes, name});
    }
    closedir(dir);
    std::sort(search->entries.begin(), search->entries.end(), [](const FindData& a, const FindData& b) {
        int rankA = ListingRank(a.fileName), rankB = ListingRank(b.fileName);
        if (rankA != rankB)
            return rankA < rankB;
        return NameLess(a.fileName, b.fileName);
    });
    // An empty result gives no handle, so a valid search has at least one entry.
    if (search->entries.empty()) {
        delete search;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    data = search->entries[0];
    search->next = 1;
    return search;
}

bool FindNextFile(FindHandle search, FindData& data)
{
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    data = search->entries[search->next++];
    return true;
}

bool FindClose(FindHandle search)
{
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    delete search;
    return true;
}

} // namespace win32
