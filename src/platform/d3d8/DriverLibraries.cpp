#include "platform/d3d8/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace d3d8 {
namespace {

// Parts of the file names of Mesa's and the GL dispatch's libraries.
const char* const DRIVER_NAMES[] = {"libEGL",  "libGLX",  "libGL.so", "libGLdispatch", "libglapi", "libgallium",
                                    "_dri.so", "libLLVM", "libdrm",   "libgbm",        "libOpenGL"};

bool IsDriverLibrary(const char* path)
{
    for (const char* name : DRIVER_NAMES)
        if (std::strstr(path, name))
            return true;
    return false;
}

int CollectDriverLibrary(dl_phdr_info* info, std::size_t, void* data)
{
    if (info->dlpi_name && info->dlpi_name[0] && IsDriverLibrary(info->dlpi_name))
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
    return 0;
}

} // namespace

void KeepGraphicsDriverLoaded()
{
    std::vector<std::string> libraries;
    dl_iterate_phdr(CollectDriverLibrary, &libraries);
    // A second reference that is never given back, on a library marked to
    // stay mapped even if it were.
    for (const std::string& library : libraries)
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace d3d8
