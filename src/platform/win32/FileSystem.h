#pragma once
#include <string>

namespace win32 {

// Turns a program path (either separator, any case) into one the system can open:
// backslashes become slashes.
std::string NativePath(const std::string& path);

} // namespace win32
