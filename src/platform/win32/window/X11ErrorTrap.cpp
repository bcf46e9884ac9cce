#include "platform/win32/window/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace win32 {

namespace {

// The call that was refused answers its failure itself, with its reason.
int LetXErrorPass(Display*, XErrorEvent*) { return 0; }

} // namespace

X11ErrorTrap::X11ErrorTrap() : _previous(reinterpret_cast<Handler>(XSetErrorHandler(LetXErrorPass))) {}

X11ErrorTrap::~X11ErrorTrap() { XSetErrorHandler(reinterpret_cast<XErrorHandler>(_previous)); }

} // namespace win32
