#pragma once
#include <string>

// Requests from outside to end the program as closing its window does: the
// signals a desktop's screensaver or session sends (SIGTERM, SIGINT, SIGHUP),
// and the loss of the window the program draws in. The message queue turns a
// request into WM_CLOSE, so the program ends through its normal exit and
// keeps what it stores.
namespace win32 {

// The exit code of a program stopped while a message box waited for an
// answer: a box is up only when something went wrong.
constexpr int STOPPED_AT_A_BOX_EXIT_CODE = 1;

// What asked for a stop, kept so that the program can say why it ended.
enum class StopCause { NONE, SIGNAL, LOST_DISPLAY, LOST_WINDOW, LOST_HOST_WINDOW };

// Installs the handlers once; a request made before the window exists waits
// for it. The signals are let through too: a host may start the program with
// them blocked, and a stop would then never come.
void CatchStopSignals();
// Safe inside a signal or X error handler.
void RequestStop(StopCause cause);
// The last request's cause in words ("the stop signal SIGTERM", "the loss of
// the X display"); not for a signal handler.
std::string DescribeStopCause();
// True once for each request (or run of requests) made since the last call.
bool TakeStopRequest();
// From this call on, a request ends the process at once, from a thread of
// its own, whatever the program is doing: for a program that keeps nothing at
// its end (the screensaver). A step of its load or a frame does not look at
// the request while it runs (a picture decoded, a driver's call, an X server
// slow to answer), and on a busy machine, at a screensaver's nice 10, every
// millisecond of work after the stop is many of a screen the user is kept
// from. lastWords runs on that thread first (it logs the cause); the exit code
// is 0, as on a close. The message queue then takes no request (the end is
// that thread's); whether one waits is still answered. A request made before
// the call ends the process at once too.
void EndAtOnceOnStop(void (*lastWords)());
// For a main thread with nothing left to do once a request came (no window
// could be made): when the request is the end at once's, waits for that end,
// which says why the program ended before it ends it; an end of the main
// thread's own could come first and leave that unsaid. Returns at once
// otherwise.
void LeaveTheEndToTheStop();
// Called by a failure that ends the program, before it says anything: a
// request from then on leaves the end to the failure, which is never ended as
// a stop (exit code 0). Should a request have taken the end just before, the
// process is ending already: the call then waits for that end.
void ClaimEndForFailure();
// The same from a fault signal's handler, which must not wait: false when a
// request has the end.
bool TryClaimEndForFailure();
// Whether a request waits, without taking it: what cannot be done any more
// (a window whose host has taken it away) is then no failure, and work that
// cannot reach the message queue (a script that never ends) gives up.
bool IsStopRequested();
// True from the first request on, also once it was taken: the program is on
// its way out, and nobody waits for a box any more (the host that stopped it
// covers the screen, or the display is gone).
bool IsEnding();

// While one lives, the message queue does not run: a stop signal ends the
// program at once instead, and every process started meanwhile (the video
// system shows its boxes from one of their own) ends with the program, so
// that no box is left behind on the screen.
class AnswerWait {
public:
    AnswerWait();
    ~AnswerWait();
    AnswerWait(const AnswerWait&) = delete;
    AnswerWait& operator=(const AnswerWait&) = delete;

private:
    bool _outermost;
};

} // namespace win32
