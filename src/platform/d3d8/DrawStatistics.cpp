#include "platform/d3d8/DrawStatistics.h"

namespace d3d8 {

namespace {

// One device draws at a time, on the program's one drawing thread.
DrawStatistics counted;

} // namespace

DrawStatistics TakeDrawStatistics()
{
    DrawStatistics taken = counted;
    counted = DrawStatistics();
    return taken;
}

namespace statistics {

void CountFrame() { ++counted.frames; }
void CountDrawCall() { ++counted.drawCalls; }
void CountCovered(double screens) { counted.coveredScreens += screens; }
void CountTextureReadBack() { ++counted.textureReadBacks; }

} // namespace statistics

} // namespace d3d8
