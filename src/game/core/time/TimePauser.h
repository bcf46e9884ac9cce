#pragma once
class PausableClock;

// Stack object: while at least one lives, the application timer stands still, so
// a slow operation (a picture load, a commit of the store) does not show up as a
// jump in the next frame's time step. Nested pausers pause and resume once, at
// the outermost level. Without a clock (before the application exists, in tools)
// the pause is only counted. While the application loads, each pauser tells
// its clock that a step of the load begins.
class TimePauser {
public:
    TimePauser();
    ~TimePauser() noexcept(false);
    TimePauser(const TimePauser&) = delete;
    TimePauser& operator=(const TimePauser&) = delete;

    static bool IsPaused();
    // The application registers its clock for its lifetime; null takes it away.
    static void SetClock(PausableClock* clock);

private:
    static int& Counter();
    static PausableClock*& Clock();
    static bool IsLoading();

    bool _loading;
};
