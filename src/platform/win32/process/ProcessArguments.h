#pragma once
#include <string>
#include <vector>

namespace win32 {

// The program's arguments as the C runtime split them for main (__argc and
// __argv), the program's path first; read once, at the first call.
const std::vector<std::string>& GetProcessArguments();

// For tests: what the calls answer from now on.
void SetProcessArguments(std::vector<std::string> arguments);

} // namespace win32
