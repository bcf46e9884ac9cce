/*
 * Adds up what is drawn in one set of figures for the whole process. The count functions raise
 * them; TakeDrawStatistics hands them over and starts again from zero, while the total of frames
 * presented and the time of the last run on.
 */
#include "platform/d3d8/DrawStatistics.h"

namespace d3d8 {

namespace {

// One device draws at a time, on the program's one drawing thread.
DrawStatistics counted;
bool countingLayers = false;
std::uint64_t presented = 0;
std::chrono::steady_clock::time_point lastPresent;

} // namespace

DrawStatistics TakeDrawStatistics()
{
    DrawStatistics taken = std::move(counted);
    // A move leaves the plain numbers as they were, so the figures must be replaced to start from
    // zero.
    counted = DrawStatistics();
    return taken;
}

std::uint64_t FramesPresented(std::chrono::steady_clock::time_point& last)
{
    last = lastPresent;
    return presented;
}

namespace statistics {

void CountFrame()
{
    ++presented;
    lastPresent = std::chrono::steady_clock::now();
    ++counted.frames;
}
void CountDrawCall() { ++counted.drawCalls; }
void CountCovered(double screens) { counted.coveredScreens += screens; }
void CountKeptStartCopied(double screens)
{
    counted.coveredScreens += screens;
    counted.keptStartScreens += screens;
}
void CountLayers(bool on) { countingLayers = on; }
bool CountsLayers() { return countingLayers; }
void CountLayerCovered(const void* texture, unsigned width, unsigned height, bool blended, double screens,
                       bool keptStart)
{
    // The first use of a texture and blend pair makes a zeroed entry. Later ones add their area,
    // while size and keptStart hold the latest values.
    LayerCover& layer = counted.layers[{texture, blended}];
    layer.width = width;
    layer.height = height;
    layer.blended = blended;
    layer.keptStart = keptStart;
    layer.screens += screens;
}
void CountTextureReadBack() { ++counted.textureReadBacks; }

} // namespace statistics

} // namespace d3d8
