#pragma once
#include <string>

namespace win32 {

// What the platform layers know of a failure that their callers see only as a
// code (which OpenGL entry point is missing, what the driver said) goes to one
// writer, which the program points at its own log. Until then, and after the
// writer is set back to null, the lines go to standard error.
using PlatformLogWriter = void (*)(const std::string& line);

void SetPlatformLogWriter(PlatformLogWriter writer);
void WritePlatformLog(const std::string& line);

} // namespace win32
