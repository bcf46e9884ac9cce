#pragma once
// What the devices of the process have drawn, for benchmarks to read.
#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

namespace d3d8 {

// The area drawn from one texture (or none) in one way: a frame costs a
// software rasterizer what it fills, and a layer that covers the screen shows here.
struct LayerCover {
    unsigned width = 0, height = 0;
    bool blended = false;
    // The picture of a frame's still start, copied in instead of drawn.
    bool keptStart = false;
    double screens = 0;
};

struct DrawStatistics {
    // Frames presented.
    std::uint64_t frames = 0;
    // Batches handed to OpenGL.
    std::uint64_t drawCalls = 0;
    // The area of every triangle drawn, within the back buffer, in back buffers,
    // and the kept still starts copied in (see below), each one back buffer.
    double coveredScreens = 0;
    // Of those, the kept still starts: copies, which the driver makes without
    // sampling or blending a pixel.
    double keptStartScreens = 0;
    // Textures read back from the driver whole (by locks that keep the pixels).
    std::uint64_t textureReadBacks = 0;
    // The same area by texture (null for none) and by whether it was blended.
    std::map<std::pair<const void*, bool>, LayerCover> layers;
};

// The figures since the last call (or the start), which start again from zero.
DrawStatistics TakeDrawStatistics();

// How many frames the process has presented since it started (never reset),
// and when it presented the last of them: a benchmark times a start to the
// first frame presented after the program's first update, its first frame of
// the tank, drawn and on the screen.
std::uint64_t FramesPresented(std::chrono::steady_clock::time_point& last);

namespace statistics {
// Kept by the device core as it draws.
void CountFrame();
void CountDrawCall();
void CountCovered(double screens);
void CountKeptStartCopied(double screens);
// Only while a benchmark asks for it: a lookup a triangle costs the main thread.
void CountLayers(bool on);
bool CountsLayers();
void CountLayerCovered(const void* texture, unsigned width, unsigned height, bool blended, double screens,
                       bool keptStart = false);
void CountTextureReadBack();
} // namespace statistics

} // namespace d3d8
