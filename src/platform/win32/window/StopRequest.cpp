#include "platform/win32/window/StopRequest.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <system_error>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace win32 {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
// Stays set once a stop was asked for, after the request was taken.
volatile std::sig_atomic_t ending = 0;
// Set while a box waits, with the process that shows it.
volatile std::sig_atomic_t waitingForAnswer = 0;
volatile pid_t waitingProcess = 0;
// The last request's cause, and its signal when a signal made it.
volatile std::sig_atomic_t stopCause = static_cast<std::sig_atomic_t>(StopCause::NONE);
volatile std::sig_atomic_t stopSignal = 0;

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char STOPPED_AT_A_BOX[] = "Stopped while a message box was open\n";

// The end at once (EndAtOnceOnStop): a request wakes the thread that ends the
// process by a byte on this pipe, which a signal handler may write.
volatile std::sig_atomic_t wakeReadEnd = -1;
volatile std::sig_atomic_t wakeWriteEnd = -1;
std::atomic<void (*)()> lastWordsAtOnce{nullptr};
// Who ends the process, once one of them has claimed it: a stop taken by that
// thread, or a failure being reported.
enum EndOwner : int { NOBODY, STOP_ENDS, FAILURE_ENDS };
std::atomic<int> endOwner{NOBODY};
static_assert(std::atomic<int>::is_always_lock_free, "claimed from a signal handler");

void WakeEndAtOnce()
{
    int fd = wakeWriteEnd;
    if (fd < 0)
        return;
    // A full pipe has a wake-up waiting already.
    ssize_t written = write(fd, "!", 1);
    static_cast<void>(written);
}

void OnStopSignal(int signal)
{
    if (waitingForAnswer) {
        // Only what is safe in a handler: the box's process goes with ours.
        ssize_t written = write(STDERR_FILENO, STOPPED_AT_A_BOX, sizeof STOPPED_AT_A_BOX - 1);
        static_cast<void>(written);
        _exit(STOPPED_AT_A_BOX_EXIT_CODE);
    }
    // The first request of a run names it: what follows is its echo.
    if (!stopRequested) {
        stopSignal = signal;
        stopCause = static_cast<std::sig_atomic_t>(StopCause::SIGNAL);
    }
    stopRequested = 1;
    ending = 1;
    WakeEndAtOnce();
}

// Runs in every child forked while a box waits. Ending with the parent has to
// be asked for by the child itself; a parent gone before the request was made
// is seen as a new parent.
void OnForkInChild()
{
    if (!waitingForAnswer)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != waitingProcess)
        _exit(STOPPED_AT_A_BOX_EXIT_CODE);
}

void WatchForks()
{
    static bool watching = pthread_atfork(nullptr, nullptr, OnForkInChild) == 0;
    static_cast<void>(watching);
}

int& waitDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

void CatchStopSignals()
{
    // Installed ahead of the video system, whose own handlers then stay out:
    // one path for every signal, SIGHUP included.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : STOP_SIGNALS) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void RequestStop(StopCause cause)
{
    if (!stopRequested)
        stopCause = static_cast<std::sig_atomic_t>(cause);
    stopRequested = 1;
    ending = 1;
    WakeEndAtOnce();
}

namespace {

void EndAtOnceWhenStopped()
{
    for (;;) {
        pollfd wake{wakeReadEnd, POLLIN, 0};
        if (poll(&wake, 1, -1) < 0 && errno != EINTR)
            return;
        char drained[64];
        while (read(wakeReadEnd, drained, sizeof drained) > 0) {
        }
        if (!stopRequested)
            continue;
        int nobody = NOBODY;
        if (!endOwner.compare_exchange_strong(nobody, STOP_ENDS))
            return; // a failure being reported ends the program itself
        if (void (*lastWords)() = lastWordsAtOnce.load())
            lastWords();
        // Nothing else: the program keeps nothing, and what it holds goes
        // with the process.
        _exit(0);
    }
}

} // namespace

void EndAtOnceOnStop(void (*lastWords)())
{
    static std::once_flag started;
    lastWordsAtOnce = lastWords;
    std::call_once(started, [] {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        wakeReadEnd = ends[0];
        // The stop signals stay with the other threads: this one only waits.
        sigset_t stops, previous;
        sigemptyset(&stops);
        for (int signal : STOP_SIGNALS)
            sigaddset(&stops, signal);
        pthread_sigmask(SIG_BLOCK, &stops, &previous);
        bool watching = true;
        try {
            std::thread(EndAtOnceWhenStopped).detach();
        } catch (const std::system_error&) {
            // No room for a thread (a memory limit): requests are taken by
            // the message queue, as before the call.
            watching = false;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (!watching) {
            close(ends[0]);
            close(ends[1]);
            wakeReadEnd = -1;
            return;
        }
        wakeWriteEnd = ends[1];
    });
    // A request made before the thread was there.
    if (stopRequested)
        WakeEndAtOnce();
}

void LeaveTheEndToTheStop()
{
    if (!stopRequested || wakeWriteEnd < 0)
        return;
    for (;;)
        pause();
}

void ClaimEndForFailure()
{
    if (TryClaimEndForFailure())
        return;
    for (;;)
        pause();
}

bool TryClaimEndForFailure()
{
    int nobody = NOBODY;
    return endOwner.compare_exchange_strong(nobody, FAILURE_ENDS) || nobody == FAILURE_ENDS;
}

std::string DescribeStopCause()
{
    switch (static_cast<StopCause>(stopCause)) {
    case StopCause::SIGNAL: {
        const char* name = sigabbrev_np(stopSignal);
        return std::string("the stop signal ") + (name ? std::string("SIG") + name : std::to_string(stopSignal));
    }
    case StopCause::LOST_DISPLAY: return "the loss of the X display";
    case StopCause::LOST_WINDOW: return "the loss of the window";
    case StopCause::LOST_HOST_WINDOW: return "the loss of the host's window";
    case StopCause::NONE: break;
    }
    return "a stop request of unknown cause";
}

bool IsEnding() { return ending != 0; }

bool TakeStopRequest()
{
    // Taken by the thread that ends the process at once.
    if (!stopRequested || wakeWriteEnd >= 0)
        return false;
    stopRequested = 0;
    return true;
}

bool IsStopRequested() { return stopRequested != 0; }

AnswerWait::AnswerWait() : _outermost(waitDepth()++ == 0)
{
    if (!_outermost)
        return;
    WatchForks();
    waitingProcess = getpid();
    // A request that came just before the box counts as one made during it.
    waitingForAnswer = 1;
    if (stopRequested)
        OnStopSignal(0);
}

AnswerWait::~AnswerWait()
{
    --waitDepth();
    if (_outermost)
        waitingForAnswer = 0;
}

} // namespace win32
