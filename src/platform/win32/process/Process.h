#pragma once

namespace win32 {

// Ends the process at once with the exit code: no destructors, no handlers.
[[noreturn]] void ExitProcess(int exitCode);

} // namespace win32
