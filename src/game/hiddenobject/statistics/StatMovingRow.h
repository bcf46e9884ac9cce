#pragma once
#include "game/hiddenobject/statistics/StatDelay.h"
#include "game/hiddenobject/statistics/StatRow.h"

namespace Stat {

// A row that waits for its start time, then moves into its place within a
// short time and rests there.
class MovingRow : public Row {
public:
    MovingRow(float x, float y, float startTime, float moveTime) : _x(x), _y(y), _appear(startTime), _move(moveTime) {}
    ~MovingRow() noexcept(false) override {}

    void Update(float dt) override
    {
        _appear.Update(dt);
        if (_appear.IsFinished())
            _move.Update(dt);
    }
    bool HasAppeared() const { return _appear.IsFinished(); }
    float GetY() const { return _y; }
    // 0..1 through the move, 1 once it has ended.
    float MoveProgress() const { return _move.Progress(); }

protected:
    float _x;
    float _y;

private:
    Delay _appear;
    Delay _move;
};

} // namespace Stat
