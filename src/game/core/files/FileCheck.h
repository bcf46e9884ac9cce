#pragma once
#include "game/core/failure/FailureReport.h"

#include <string>

// A failed check about a file: the checked expression's text and the file's
// name, so that the report says which file it was.
#define FILE_CHECK(condition, expressionText, fileName)                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ReportAssertionFailure(FailureReport{                                                                      \
                "Assertion failed", std::string(expressionText) + " (" + (fileName) + ")", __FILE__, __LINE__});       \
    } while (0)
