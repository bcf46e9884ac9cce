#pragma once
#include <string>

// What a failed check or a detected run-time error hands to the reporter.
struct FailureReport {
    std::string title; // "Assertion failed" or "Error"
    std::string text;  // the failed expression, or the caller's message
    const char* file;  // as the build records it; the composed text names the file alone
    int line;
};

// Logs the failure; inside an AssertionThrowScope throws AssertionFailedException,
// otherwise shows the error box and ends the process with exit code 1 at once.
// Returns only while another exception is already propagating.
void ReportAssertionFailure(FailureReport report);

class AssertionFailedException;

// For the handler of a marked section that tidies up and passes the failure
// on: it is thrown on when a section further out takes it; with none left,
// nothing would catch it, and it ends the program as a failure outside a
// section does (its box, standard error, exit code 1; logged already).
void PassOnFailure(const AssertionFailedException& failure);

// ReportAssertionFailure for a failed check ("Assertion failed"), out of line
// (see ASSERT).
[[gnu::cold, gnu::noinline]] void ReportFailedCheck(const char* text, const char* file, int line);
[[gnu::cold, gnu::noinline]] void ReportFailedCheck(const std::string& text, const char* file, int line);

// The text the reporter logs, shows and throws: "<title>: <text>", a blank
// line, then "<source file>, line <n>" (the file without its folders).
std::string ComposeFailureText(const FailureReport& report);
