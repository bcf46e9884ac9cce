#pragma once
#include <cstddef>
#include <string>

namespace d3d8 {

// The least a program can do to show a picture: SDL2 opens a window with an
// OpenGL context, clears it and presents that one frame. The yardstick the
// start benchmark holds the program's start to its first frame, and its
// memory, against. Answers false with SDL's reason when it cannot.
bool PresentOneBareFrame(int width, int height, std::string& error);

// The same window holding pictureBytes of pictures as well: each is handed to
// the driver and drawn once in the frame, filtered and blended the way the
// device draws a tank's layers. A program that shows that many pictures
// through this driver cannot take less memory than this: the driver keeps
// its own copy of every picture, and its first textured, blended drawing
// brings in the shader compiler's code. Answers false with the reason when
// it cannot.
bool PresentOneBareFrame(int width, int height, std::size_t pictureBytes, std::string& error);

} // namespace d3d8
