#pragma once
#include <cstdint>
#include <string>

// Directory search by a mask such as "folder\*.jpg": the folder part is found
// as paths are (either separator, any case); the last part may hold "*" and "?"
// and matches names without regard to ASCII case ("*.*" and a trailing ".*"
// also match names without an extension). The entries come sorted by name,
// "." and ".." first, each with its FILE_ATTRIBUTE_ bits.
namespace win32 {

struct FindData {
    std::uint32_t fileAttributes = 0;
    std::string fileName; // bare name, no folder part
};

struct FindSearch;
using FindHandle = FindSearch*;
constexpr FindHandle INVALID_FIND_HANDLE = nullptr;

// Fills data with the first entry. Fails with ERROR_FILE_NOT_FOUND when the
// folder holds no match and ERROR_PATH_NOT_FOUND when the folder is missing.
FindHandle FindFirstFile(const std::string& mask, FindData& data);
// False with ERROR_NO_MORE_FILES after the last entry.
bool FindNextFile(FindHandle search, FindData& data);
bool FindClose(FindHandle search);

// True when name matches the wildcard pattern as the search matches it.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

} // namespace win32
