#pragma once

// A program killed by a fault (a bad address, a bad instruction, an abort)
// leaves a backtrace on standard error first, so that a crash seen once, on a
// user's desktop or on a busy test machine, is not lost. The process still
// ends by the same signal, as it would have without the handler.
namespace win32 {

// Installs the handlers once, for each fault signal that has none yet: a
// handler already there (the sanitizers' own, which symbolize) is kept.
void ReportFatalSignals();

} // namespace win32
