#pragma once
#include <string>

// The screensaver's preview in a host's window, and the screen's root window,
// on the X display the environment names.
namespace gtkui {

// Puts a child window over the whole of the X window parent and paints the
// picture (PNG or JPEG bytes) stretched over it at every exposure, until the
// child is destroyed (with its parent). False when it cannot start, or when
// a paint fails (the parent's area is empty or gone).
bool RunPicturePreview(unsigned long parent, const std::string& picture);

// The root window of the default screen; 0 without a display.
unsigned long GetRootWindowId();

} // namespace gtkui
