#include "platform/win32/StopRequest.h"

#include <csignal>

namespace win32 {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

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

void RequestStop() { stopRequested = 1; }

bool TakeStopRequest()
{
    if (!stopRequested)
        return false;
    stopRequested = 0;
    return true;
}

} // namespace win32
