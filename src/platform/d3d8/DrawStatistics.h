#pragma once
// What the devices of the process have drawn, for benchmarks to read.
#include <cstdint>

namespace d3d8 {

struct DrawStatistics {
    // Frames presented.
    std::uint64_t frames = 0;
    // Batches handed to OpenGL.
    std::uint64_t drawCalls = 0;
    // The area of every triangle drawn, within the back buffer, in back buffers.
    double coveredScreens = 0;
    // Textures read back from the driver whole (by locks that keep the pixels).
    std::uint64_t textureReadBacks = 0;
};

// The figures since the last call (or the start), which start again from zero.
DrawStatistics TakeDrawStatistics();

namespace statistics {
// Kept by the device core as it draws.
void CountFrame();
void CountDrawCall();
void CountCovered(double screens);
void CountTextureReadBack();
} // namespace statistics

} // namespace d3d8
