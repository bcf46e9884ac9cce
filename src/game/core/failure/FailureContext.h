#pragma once
#include <string>

// Names the file being read while it lives: a failure reported meanwhile ends
// with a line "while reading <file>" for each one open, innermost first, so
// that a fault in data points at the file that holds it.
class FailureContext {
public:
    explicit FailureContext(const std::string& fileName);
    ~FailureContext();
    FailureContext(const FailureContext&) = delete;
    FailureContext& operator=(const FailureContext&) = delete;

    // The lines to add to a report; empty when no file is being read.
    static std::string Describe();
};
