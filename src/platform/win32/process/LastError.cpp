#include "platform/win32/process/LastError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace win32 {

namespace {
thread_local std::uint32_t lastError = ERROR_SUCCESS;

bool FolderOfPathExists(const char* path)
{
    std::string folder = path;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    auto slash = folder.rfind('/');
    if (slash == std::string::npos)
        return true; // the current folder
    folder.resize(slash == 0 ? 1 : slash);
    // The caller's errno still tells the failed call's reason to whoever
    // reports it: the look at the folder must not change it.
    int reason = errno;
    struct stat info;
    bool exists = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    errno = reason;
    return exists;
}
} // namespace

std::uint32_t GetLastError() { return lastError; }

void SetLastError(std::uint32_t code) { lastError = code; }

std::uint32_t ErrorFromErrno(int error, const char* path, std::uint32_t existsCode)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return (path && !FolderOfPathExists(path)) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return existsCode;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    default: return ERROR_GEN_FAILURE;
    }
}

} // namespace win32
