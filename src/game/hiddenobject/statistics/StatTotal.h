#pragma once
#include "game/hiddenobject/statistics/StatMovingRow.h"

#include <string>

namespace Stat {

// The "Total" caption, rising from below into the captions' column, its
// left edge at x.
class Total : public MovingRow {
public:
    Total(float x, float y, float startTime);
    ~Total() noexcept(false) override {}
    void Draw() override;

private:
    std::string _text;
    std::string _font;
};

} // namespace Stat
