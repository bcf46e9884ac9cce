/*
 * Rewrites the separators in a copy of the path; letter case stays as given.
 */
#include "platform/win32/FileSystem.h"

#include <algorithm>

namespace win32 {

std::string NativePath(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

} // namespace win32
