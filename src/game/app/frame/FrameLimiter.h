#pragma once
#include <cstdint>

// Keeps the frame loop from drawing faster than a set rate by sleeping until
// the next frame is due. Presenting in full screen does not wait for the
// display, and some displays (offscreen, virtual) never make it wait, so
// without this the loop would spin a processor at full load for frames nobody
// sees. Frames are due on a fixed grid, so rounding of the sleeps evens out.
class FrameLimiter {
public:
    explicit FrameLimiter(int framesPerSecond);

    // Called before each frame: sleeps until it is due. Never sleeps more than
    // one frame's time, whatever the counter did in between.
    void WaitForNextFrame();

    // A benchmark measures how fast frames can be drawn: no frame waits while
    // this is set, in every limiter of the process.
    static void SetUncappedForBenchmarks(bool uncapped);
    // A test that plays the program through its input looks at a frame now
    // and then, and a software rasterizer spends most of the program's time
    // on the frames: every limiter of the process draws at most this many
    // frames a second instead of its own rate (0 gives that back). Presses
    // act at their own moments, whatever the frames.
    static void SetRateForTests(int framesPerSecond);

private:
    std::int64_t _period;
    std::int64_t _due = 0;
    bool _started = false;
};
