#include "platform/win32/window/StopRequest.h"

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>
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
    for (int signal : STOP_SIGNALS)
        sigaction(signal, &action, nullptr);
}

void RequestStop(StopCause cause)
{
    if (!stopRequested)
        stopCause = static_cast<std::sig_atomic_t>(cause);
    stopRequested = 1;
    ending = 1;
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
    if (!stopRequested)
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
