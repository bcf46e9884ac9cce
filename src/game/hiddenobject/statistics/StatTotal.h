#pragma once
#include "game/hiddenobject/statistics/StatMovingRow.h"

#include <string>

namespace Stat {

// The "Total" caption, rising into its place from below.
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
