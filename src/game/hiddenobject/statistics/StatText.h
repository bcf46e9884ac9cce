#pragma once
#include "game/hiddenobject/statistics/StatMovingRow.h"

#include <string>

namespace Stat {

// A caption that drops into its place from above.
class Text : public MovingRow {
public:
    Text(float x, float y, float startTime, const std::string& text);
    ~Text() noexcept(false) override {}
    void Draw() override;
    const std::string& GetText() const { return _text; }

private:
    std::string _text;
    std::string _font;
};

} // namespace Stat
