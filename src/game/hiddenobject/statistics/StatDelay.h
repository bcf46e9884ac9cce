#pragma once

namespace Stat {

// A countdown of a fixed length; its progress runs from 0 to 1.
class Delay {
public:
    explicit Delay(float length) : _remaining(length), _length(length) {}

    // True in exactly the update in which the countdown runs out.
    bool Update(float dt)
    {
        if (_finished)
            return false;
        _remaining -= dt;
        if (_remaining >= 0)
            return false;
        _remaining = 0;
        _finished = true;
        return true;
    }
    bool IsFinished() const { return _finished; }
    float Progress() const { return _finished || _length <= 0 ? 1.0f : 1 - _remaining / _length; }

private:
    float _remaining;
    bool _finished = false;
    float _length;
};

} // namespace Stat
