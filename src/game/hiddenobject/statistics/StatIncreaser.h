#pragma once
#include "game/core/objects/Interface.h"

namespace Stat {

// Counts an amount up one unit at a time: a hundred units a second over the
// last 64, halving any larger distance every quarter second, with the
// counter's tick every 2.5 seconds while it counts.
class Increaser : public Interface {
public:
    Increaser(int start, int target);
    ~Increaser() noexcept(false) override {}

    void Start();
    void Update(float dt);
    int GetValue() const { return _current; }

private:
    int _start;
    int _target;
    bool _isStarted = false;
    float _elapsed = 0;
    float _minStep;
    float _baseStep;
    int _current;
    float _lastStepTime = 0;
    float _soundPeriod;
    float _lastSoundTime;
};

} // namespace Stat
