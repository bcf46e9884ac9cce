#include "platform/win32/process/PlatformLog.h"

#include <cstdio>

namespace win32 {

namespace {

PlatformLogWriter writer = nullptr;

} // namespace

void SetPlatformLogWriter(PlatformLogWriter newWriter) { writer = newWriter; }

void WritePlatformLog(const std::string& line)
{
    if (writer)
        writer(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace win32
