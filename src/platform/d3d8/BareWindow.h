#pragma once
#include <string>

namespace d3d8 {

// The least a program can do to show a picture: SDL2 opens a window with an
// OpenGL context, clears it and presents that one frame. The yardstick the
// start benchmark holds the program's start to its first frame, and its
// memory, against. Answers false with SDL's reason when it cannot.
bool PresentOneBareFrame(int width, int height, std::string& error);

} // namespace d3d8
