#pragma once

// A one-shot timer for the pause of a fish at a study point: its phase runs
// from 0 to 1 over its life and stays 1 after it.
class FishPause {
public:
    void Start(float life)
    {
        _life = life;
        _elapsed = 0;
        _running = true;
    }
    void Stop() { _running = false; }
    bool IsRunning() const { return _running; }

    void Update(float dt) { _elapsed += dt; }
    bool IsOver() const { return !(_elapsed < _life); }
    float GetPhase() const
    {
        if (!_running || IsOver() || _life <= 0)
            return 1;
        return _elapsed / _life;
    }

private:
    float _life = 0;
    float _elapsed = 0;
    bool _running = false;
};
