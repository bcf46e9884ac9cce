#include "platform/win32/files/ShortPath.h"

#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace win32 {

unsigned GetShortPathName(const std::string& longPath, char* buffer, unsigned bufferLength)
{
    std::string native = NativePath(longPath);
    char resolved[PATH_MAX];
    if (!realpath(native.c_str(), resolved)) {
        SetLastError(ErrorFromErrno(errno, native.c_str()));
        return 0;
    }
    std::size_t length = std::strlen(resolved);
    if (!buffer || bufferLength <= length)
        return unsigned(length + 1);
    std::memcpy(buffer, resolved, length + 1);
    return unsigned(length);
}

} // namespace win32
