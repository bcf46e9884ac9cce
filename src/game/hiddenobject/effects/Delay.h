#pragma once
#include "game/core/objects/Interface.h"

// A countdown of a fixed length from which the level's processes build their
// timing. It is done once the time left has dropped below zero, so a step that
// lands exactly on zero leaves it running for one more step.
class Delay : public Interface {
public:
    explicit Delay(float duration) : _timeLeft(duration), _duration(duration) {}
    ~Delay() noexcept(false) override {}

    // Counts down while not done; true in exactly the step in which it ends.
    bool Update(float dt);

    bool IsDone() const { return _isDone; }
    float GetTimeLeft() const { return _timeLeft; }
    // 0 at the start to 1 at the end.
    float Progress() const { return _duration > 0 ? 1 - _timeLeft / _duration : 1; }

private:
    float _timeLeft;
    bool _isDone = false;
    float _duration;
};
