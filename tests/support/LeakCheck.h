#pragma once
#include "game/core/failure/AddressSanitizer.h"

#include <unistd.h>

#if defined(CZ_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace leakcheck {

// Ends a forked copy of the test process that ran a program of its own. It
// ends with _exit, so that the test's exit handlers and destructors do not run
// a second time, which skips the leak check a normal end makes: the check is
// made here first. A leak is reported on standard error and ends the child
// with the sanitizer's exit code; with the leak check off (ASAN_OPTIONS) or
// without the sanitizers it ends with the code given.
[[noreturn]] inline void ExitAfterLeakCheck(int code)
{
#if defined(CZ_ADDRESS_SANITIZER)
    __lsan_do_leak_check();
#endif
    _exit(code);
}

} // namespace leakcheck
