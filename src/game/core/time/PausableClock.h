#pragma once

// What a TimePauser holds still: the application's frame clock. While the
// application loads, the load screen measures its own frames, so pausers leave
// the clock alone then.
class PausableClock {
public:
    virtual bool IsLoading() const = 0;
    virtual void PauseClock() = 0;
    virtual void ResumeClock() = 0;
    // A step of the load (a picture, a control) begins: the application may
    // end there when it was asked to stop, as a close while it loads ends it.
    virtual void OnLoadingStep() {}

protected:
    ~PausableClock() = default;
};
