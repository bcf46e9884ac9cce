#include "platform/win32/window/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace win32 {

namespace {

int trappedErrors = 0;

int NoteXError(Display*, XErrorEvent*)
{
    ++trappedErrors;
    return 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap() : _previous(reinterpret_cast<Handler>(XSetErrorHandler(NoteXError))) { trappedErrors = 0; }

X11ErrorTrap::~X11ErrorTrap() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(_previous)); }

int X11ErrorTrap::ErrorCount() const { return trappedErrors; }

} // namespace win32
