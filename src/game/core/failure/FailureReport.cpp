#include "game/core/failure/FailureReport.h"
#include "game/core/failure/FatalFailure.h"

#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/failure/MessageBoxes.h"
#include "platform/win32/window/StopRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

void ReportFailedCheck(const char* text, const char* file, int line)
{
    ReportAssertionFailure(FailureReport{"Assertion failed", text, file, line});
}

void ReportFailedCheck(const std::string& text, const char* file, int line)
{
    ReportAssertionFailure(FailureReport{"Assertion failed", text, file, line});
}

namespace {

// The source file alone: the build records the whole path of the machine that
// built the program, whose folders mean nothing to a person reading the report.
std::string SourceFileName(const char* file)
{
    std::string path = file ? file : "";
    return path.substr(path.find_last_of("/\\") + 1);
}

} // namespace

std::string ComposeFailureText(const FailureReport& report)
{
    char line[16];
    std::snprintf(line, sizeof line, "%d", report.line);
    return report.title + ": " + report.text + "\n\n" + SourceFileName(report.file) + ", line " + line +
           FailureContext::Describe();
}

namespace {

bool& failureBoxesAllowed()
{
    static bool allowed = false;
    return allowed;
}

[[noreturn]] void EndWithBox(const std::string& text, const std::string& title)
{
    win32::ClaimEndForFailure();
    // The box, like the log, shows UTF-8 whatever code page the message came in.
    std::string shownText = HtmlLog::ToUtf8(text);
    std::string caption = HtmlLog::ToUtf8(title);
    if (!failureBoxesAllowed()) {
        std::fprintf(stderr, "%s\n%s\n", caption.c_str(), shownText.c_str());
        std::fflush(stderr);
        _exit(1);
    }
    ShowMessageBox(nullptr, shownText, caption, win32::MB_OK | win32::MB_ICONERROR);
    _exit(1);
}

} // namespace

void ReportAssertionFailure(FailureReport report)
{
    if (std::uncaught_exceptions() > 0)
        return;

    std::string text = ComposeFailureText(report);
    // A failure that ends the program is not ended by a stop meanwhile as if
    // all had gone well.
    if (assertionThrowCount() == 0)
        win32::ClaimEndForFailure();
    // Never to standard error from here: a failure that ends the program says
    // it there through its box, and one thrown to a caller that survives it
    // (a store file that is not there yet) is no news to a person, and comes
    // back inside the report if the caller does not survive it after all.
    LogErrorToFileOnly(text);
    if (assertionThrowCount() > 0)
        throw AssertionFailedException(text);
    EndWithBox(text, report.title);
}

void ReportFatalFailure(FailureReport report)
{
    win32::ClaimEndForFailure();
    std::string text = ComposeFailureText(report);
    LogErrorToFileOnly(text);
    EndWithBox(text, report.title);
}

namespace {

constexpr const char* ASSERTION_TITLE = "Assertion failed";
constexpr const char* ERROR_TITLE = "Error";

std::terminate_handler previousTerminateHandler = nullptr;

// Kept from the entry on for the report of a lack of memory: its texts, the
// log's line and the box need some, and by then none is left.
constexpr std::size_t REPORT_RESERVE_BYTES = std::size_t(256) << 10;
void* reportReserve = nullptr;

// The title a composed failure text begins with.
std::string TitleOf(const std::string& text)
{
    std::string assertion = std::string(ASSERTION_TITLE) + ": ";
    return text.compare(0, assertion.size(), assertion) == 0 ? ASSERTION_TITLE : ERROR_TITLE;
}

// A failure thrown inside a marked section that no handler takes (passed on
// past the last section, thrown on another thread, or through a function that
// lets nothing out) would end the program by an abort, with its reason in the
// log alone: it ends the program as a failure outside a section does. The
// stack is as the throw left it, nothing unwound.
[[noreturn]] void EndOnUncaughtException()
{
    win32::ClaimEndForFailure();
    std::exception_ptr current = std::current_exception();
    if (current) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            std::free(reportReserve);
            reportReserve = nullptr;
            std::string text = std::string(ERROR_TITLE) + ": the program ran out of memory (std::bad_alloc)" +
                               FailureContext::Describe();
            LogErrorToFileOnly(text);
            EndWithBox(text, ERROR_TITLE);
        } catch (const AssertionFailedException& failure) {
            // Logged already, where it was thrown.
            EndWithBox(failure.GetText(), TitleOf(failure.GetText()));
        } catch (const std::exception& exception) {
            std::string text = std::string(ERROR_TITLE) + ": an unexpected exception: " + exception.what() +
                               FailureContext::Describe();
            LogErrorToFileOnly(text);
            EndWithBox(text, ERROR_TITLE);
        } catch (...) {
            std::string text = std::string(ERROR_TITLE) + ": an unexpected exception" + FailureContext::Describe();
            LogErrorToFileOnly(text);
            EndWithBox(text, ERROR_TITLE);
        }
    }
    // No exception: the end the program was headed for, with its backtrace.
    if (previousTerminateHandler)
        previousTerminateHandler();
    std::abort();
}

} // namespace

void PassOnFailure(const AssertionFailedException& failure)
{
    if (assertionThrowCount() > 0)
        throw failure;
    EndWithBox(failure.GetText(), TitleOf(failure.GetText()));
}

void EndUncaughtFailuresAsReports()
{
    if (reportReserve == nullptr)
        reportReserve = std::malloc(REPORT_RESERVE_BYTES);
    std::terminate_handler previous = std::set_terminate(EndOnUncaughtException);
    if (previous != EndOnUncaughtException)
        previousTerminateHandler = previous;
}

AssertionThrowScope::AssertionThrowScope() { ++assertionThrowCount(); }

AssertionThrowScope::~AssertionThrowScope() { --assertionThrowCount(); }

int& assertionThrowCount()
{
    static int count = 0;
    return count;
}

win32::WindowHandle& messageBoxOwner()
{
    static win32::WindowHandle owner = nullptr;
    return owner;
}

int& messageBoxNesting()
{
    static int nesting = 0;
    return nesting;
}

void SetMessageBoxOwner(win32::WindowHandle owner) { messageBoxOwner() = owner; }

void AllowFailureBoxes() { failureBoxesAllowed() = true; }

int ShowMessageBox(win32::WindowHandle, const std::string& text, const std::string& caption, unsigned type)
{
    ++messageBoxNesting();
    int result = win32::ShowSystemMessageBox(messageBoxOwner(), text, caption, type);
    --messageBoxNesting();
    return result;
}
