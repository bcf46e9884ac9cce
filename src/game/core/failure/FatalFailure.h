#pragma once
#include "game/core/failure/FailureReport.h"

// For a failure no caller can get past, inside an AssertionThrowScope too (a
// window that cannot be made however it is asked for): logged once, then the
// error box and the end with exit code 1, as outside a scope.
[[noreturn]] void ReportFatalFailure(FailureReport report);

// From the program's entry on, an exception that nothing catches (a failure
// thrown inside a marked section and passed on past its last handler, or on a
// thread of its own) is reported as any fatal failure is, its reason on
// standard error and exit code 1, instead of ending the program by an abort.
void EndUncaughtFailuresAsReports();
