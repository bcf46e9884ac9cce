#include "platform/win32/process/Process.h"

#include <cstdio>
#include <unistd.h>

namespace win32 {

void ExitProcess(int exitCode)
{
    std::fflush(nullptr);
    _exit(exitCode);
}

} // namespace win32
