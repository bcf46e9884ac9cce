#pragma once

// Stack object: while at least one lives, the application timer stands still, so
// a slow operation (a picture load, a commit of the store) does not show up as a
// jump in the next frame's time step. Nested pausers only count.
// Until the application frame owns a timer the pause is only counted; the frame
// asks IsPaused when it takes its time step.
class TimePauser {
public:
    TimePauser();
    ~TimePauser() noexcept(false);
    TimePauser(const TimePauser&) = delete;
    TimePauser& operator=(const TimePauser&) = delete;

    static bool IsPaused();

private:
    static int& Counter();
};
