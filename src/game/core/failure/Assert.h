#pragma once
#include "game/core/failure/FailureReport.h"

// Every check stays on in every build.
#define ASSERT(expression)                                                                                             \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            ReportAssertionFailure(FailureReport{"Assertion failed", #expression, __FILE__, __LINE__});                \
    } while (0)

// A check whose reported text is given apart from the code that tests it.
#define ASSERT_TEXT(expression, text)                                                                                  \
    do {                                                                                                               \
        if (!(expression))                                                                                             \
            ReportAssertionFailure(FailureReport{"Assertion failed", (text), __FILE__, __LINE__});                     \
    } while (0)

// A run-time error whose message the caller composes.
#define REPORT_ERROR(message) ReportAssertionFailure(FailureReport{"Error", (message), __FILE__, __LINE__})
