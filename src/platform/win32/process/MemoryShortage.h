#pragma once
#include <string>

namespace win32 {

// What a creation that failed (the video system, the window, its OpenGL
// context) cannot say itself: that the process is out of memory. The graphics
// driver then cannot map its libraries, and says only that it found no driver
// or display. In words ("out of memory: ..."), with the limit when one is set;
// empty while there is room for a graphics driver to load.
std::string DescribeMemoryShortage();

} // namespace win32
