#pragma once
#include <string>

// The screensaver's preview in a host's window, the screen's root window, and
// whether there is a display at all, on the X display the environment names.
namespace gtkui {

// Puts a child window over the whole of the X window parent and paints the
// picture (PNG or JPEG bytes) stretched over it at every exposure, until the
// child is destroyed (with its parent). False when it cannot start, or when
// a paint fails (the parent's area is empty or gone).
bool RunPicturePreview(unsigned long parent, const std::string& picture);

// The root window of the default screen; 0 without a display.
unsigned long GetRootWindowId();

// Why the X display the environment names cannot be used, "" when it can:
// "DISPLAY is not set", or the display named does not answer.
std::string DisplayProblem();

} // namespace gtkui
