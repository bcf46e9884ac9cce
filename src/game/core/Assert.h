#pragma once
#include "game/core/FailureReport.h"

// Every check stays on in every build.
#define ASSERT(expression)                                                                  \
    do {                                                                                    \
        if (!(expression))                                                                  \
            ReportAssertionFailure(FailureReport{"Assertion failed", #expression, __FILE__, __LINE__}); \
    } while (0)

// A run-time error whose message the caller composes.
#define REPORT_ERROR(message) \
    ReportAssertionFailure(FailureReport{"Error", (message), __FILE__, __LINE__})
