#pragma once
#include <cstddef>
#include <string>

namespace d3d8 {

// The least a program can do to show a picture: SDL2 opens a window with an
// OpenGL context, clears it and presents that one frame. The yardstick the
// start benchmark holds the program's start to its first frame, and its
// memory, against. With pictureBytes of pictures it also holds those, each
// handed to the driver and drawn once in the frame, filtered and blended the
// way the device draws a tank's layers: a program that shows that many
// pictures through this driver cannot take less memory, since the driver
// keeps its own copy of every picture and its first textured, blended
// drawing brings in the shader compiler's code. Answers false with the
// reason when it cannot.
bool PresentOneBareFrame(int width, int height, std::size_t pictureBytes, std::string& error);

// The bare window drawing frames that each cover it the given number of times
// with one picture, filtered, magnified and blended the way the device draws a
// tank's layers, and nothing else: what that much fill costs the driver. After
// a few frames that let the driver compile its code, it draws the frames given
// and answers the processor time of the whole process (the driver's threads
// included) a frame; false with the reason when it cannot.
bool FillBareFrames(int width, int height, double screens, int frames, double& processorMsPerFrame, std::string& error);

} // namespace d3d8
