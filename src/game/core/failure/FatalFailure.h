#pragma once
#include "game/core/failure/FailureReport.h"

// For a failure no caller can get past, inside an AssertionThrowScope too (a
// window that cannot be made however it is asked for): logged once, then the
// error box and the end with exit code 1, as outside a scope.
[[noreturn]] void ReportFatalFailure(FailureReport report);
