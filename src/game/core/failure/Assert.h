#pragma once
#include "game/core/failure/FailureReport.h"

// Every check stays on in every build. A failed check is reported from a
// function of its own, so that the texts of the report are made there and not
// in every function that checks something: those stay small, and their common
// path saves no registers for a report they almost never make.
#define ASSERT(expression)                                                                                             \
    do {                                                                                                               \
        if (__builtin_expect(!(expression), 0))                                                                        \
            ReportFailedCheck(#expression, __FILE__, __LINE__);                                                        \
    } while (0)

// A check whose reported text is given apart from the code that tests it.
#define ASSERT_TEXT(expression, text)                                                                                  \
    do {                                                                                                               \
        if (__builtin_expect(!(expression), 0))                                                                        \
            ReportFailedCheck((text), __FILE__, __LINE__);                                                             \
    } while (0)

// A run-time error whose message the caller composes.
#define REPORT_ERROR(message) ReportAssertionFailure(FailureReport{"Error", (message), __FILE__, __LINE__})
