#pragma once

// What a TimePauser holds still: the application's frame clock. While the
// application loads, the load screen measures its own frames, so pausers leave
// the clock alone then.
class PausableClock {
public:
    virtual bool IsLoading() const = 0;
    virtual void PauseClock() = 0;
    virtual void ResumeClock() = 0;

protected:
    ~PausableClock() = default;
};
