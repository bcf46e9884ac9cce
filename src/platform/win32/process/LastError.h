#pragma once
#include <cstdint>

namespace win32 {

// The error codes of the calls of this layer, kept per thread as the system keeps them.
enum ErrorCode : std::uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_NO_MORE_FILES = 18,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_MORE_DATA = 234,
    ERROR_BADDB = 1009, // a settings file that cannot be read as one
};

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// The code for a failed system call's errno. ENOENT becomes "path not found"
// when the folder of path is missing too, else "file not found"; EEXIST becomes
// existsCode, since the calls differ in which of the two codes they give.
// errno is left as it was, for the caller's report of the reason.
std::uint32_t ErrorFromErrno(int error, const char* path = nullptr, std::uint32_t existsCode = ERROR_ALREADY_EXISTS);

} // namespace win32
