#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/store/Variable.h"

#include <cstdint>

// The frame clock: seconds between frames on the monotonic high-resolution
// counter, with pauses left out. Start, any number of Pause/Resume pairs, Stop;
// then Start again. One timer lives at a time.
class Timer {
public:
    // useSingleCore: bind the program to one processor at start; cleared when
    // the program already runs on one.
    explicit Timer(ObjectSmartPointer<Variable<bool>> useSingleCore);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    static std::int64_t GetCounter();

    void Start();
    void Pause();
    void Resume();
    // Seconds since Start without the pauses; always above 0: a span the counter
    // cannot tell from nothing counts as its smallest step.
    float Stop();
    // Seconds from Start (without the pauses) up to the moment secondsAgo
    // before now, from which the timer then counts: the frame's time is
    // taken in parts, up to each press. 0, and nothing changes, when that
    // moment is not after Start, while paused, and with a fixed step.
    float Split(float secondsAgo);
    bool IsStarted() const { return _isStarted; }

    // A benchmark that compares the frames of two builds needs both to draw
    // the same ones: with a step set, every span measures that step, and the
    // program's random stream starts from a fixed seed. 0 (the default) for
    // real time.
    static void SetFixedStepForBenchmarks(float seconds);
    static float FixedStepForBenchmarks();

    // Binds the thread to one processor of the process; answers whether the
    // program already ran on a single processor.
    bool BindToOneCore();
    // The processor bit chosen from the process mask with a random value: the
    // (randomValue % bits + 1)-th set bit from bit 0 upwards.
    static std::uint64_t ChooseProcessor(std::uint64_t processMask, int randomValue);

private:
    static int& LiveTimers();

    std::int64_t _start = 0;
    std::int64_t _pauseStart = 0;
    float _secondsPerTick = 0;
    bool _isStarted = false;
    bool _isPaused = false;
    ObjectSmartPointer<Variable<bool>> _useSingleCore;
};
