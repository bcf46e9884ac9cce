#include "platform/win32/process/FatalSignals.h"

#include "platform/win32/window/StopRequest.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace win32 {

namespace {

constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int MAX_FRAMES = 64;
// A stack overflow leaves no room on the stack itself for the handler.
constexpr std::size_t HANDLER_STACK_SIZE = 64 * 1024;
alignas(16) char handlerStack[HANDLER_STACK_SIZE];

void Write(const char* text)
{
    ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(written);
}

// The number in the base, without the C library's formatting, which is not
// safe in a handler.
void WriteNumber(unsigned long value, unsigned base = 10)
{
    char digits[24];
    char* at = digits + sizeof digits;
    *--at = '\0';
    do {
        *--at = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > digits);
    if (base == 16)
        Write("0x");
    Write(at);
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    // A stop that comes meanwhile does not end the crash as a close; should
    // one have the end already, the crash is reported all the same.
    static_cast<void>(TryClaimEndForFailure());
    Write("Fatal signal ");
    WriteNumber(unsigned(signal));
    Write(" (");
    const char* name = sigabbrev_np(signal);
    Write(name != nullptr ? name : "?");
    Write(") in process ");
    WriteNumber(unsigned(getpid()));
    if (info != nullptr && signal != SIGABRT) {
        Write(" at address ");
        WriteNumber(reinterpret_cast<unsigned long>(info->si_addr), 16);
    }
    Write("; backtrace:\n");
    void* frames[MAX_FRAMES];
    int count = backtrace(frames, MAX_FRAMES);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    Write("End of backtrace\n");
    // The handler was reset on entry: the signal raised again ends the
    // process as it would have ended without it.
    raise(signal);
}

} // namespace

void ReportFatalSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The first backtrace loads the unwinder, which is not safe inside a
    // handler: taken once here, where it is.
    void* frame[1];
    backtrace(frame, 1);
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int signal : FAULT_SIGNALS) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0)
            continue;
        bool hasHandler =
            (current.sa_flags & SA_SIGINFO) != 0 ? current.sa_sigaction != nullptr : current.sa_handler != SIG_DFL;
        if (!hasHandler)
            sigaction(signal, &action, nullptr);
    }
}

} // namespace win32
