#pragma once

// Requests from outside to end the program as closing its window does: the
// signals a desktop's screensaver or session sends (SIGTERM, SIGINT, SIGHUP),
// and the loss of the window the program draws in. The message queue turns a
// request into WM_CLOSE, so the program ends through its normal exit and
// keeps what it stores.
namespace win32 {

// Installs the handlers once; a request made before the window exists waits
// for it.
void CatchStopSignals();
// Safe inside a signal or X error handler.
void RequestStop();
// True once for each request (or run of requests) made since the last call.
bool TakeStopRequest();

} // namespace win32
