#include "platform/win32/process/MemoryShortage.h"

#include <cerrno>
#include <cstddef>
#include <sys/mman.h>
#include <sys/resource.h>

namespace win32 {

namespace {

// Mesa's driver, its software rasterizer with LLVM, maps some 200 MB as it
// loads: a process that cannot map this much more has no room for it.
constexpr std::size_t DRIVER_ROOM = std::size_t(256) << 20;
constexpr int MEGABYTE_SHIFT = 20;

} // namespace

std::string DescribeMemoryShortage()
{
    // Room only, never memory: a mapping nothing may touch counts against the
    // address space's limit but takes no page.
    void* probe = mmap(nullptr, DRIVER_ROOM, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe != MAP_FAILED) {
        munmap(probe, DRIVER_ROOM);
        return "";
    }
    if (errno != ENOMEM)
        return "";
    std::string text =
        "out of memory: less than " + std::to_string(DRIVER_ROOM >> MEGABYTE_SHIFT) + " MB of address space is left";
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        text += " under its limit of " + std::to_string(limit.rlim_cur >> MEGABYTE_SHIFT) + " MB (ulimit -v)";
    return text;
}

} // namespace win32
