#include "launcher/LinkFreePaths.h"

#include <sys/stat.h>

namespace launcher {

bool LinkFreePaths::IsLinkFree(const std::string& path)
{
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos)
        return true;
    const std::string folder = path.substr(0, last);
    if (_known && folder == _lastFolder)
        return true;
    // Each step with lstat, without a trailing "/": one that is a link is
    // not followed, and says so.
    for (std::size_t slash = path.find('/'); slash != std::string::npos && slash <= last;
         slash = path.find('/', slash + 1)) {
        struct stat info;
        if (lstat((_folder + path.substr(0, slash)).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
    }
    _lastFolder = folder;
    _known = true;
    return true;
}

} // namespace launcher
