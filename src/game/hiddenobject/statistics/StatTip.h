#pragma once
#include "game/hiddenobject/statistics/StatMovingRow.h"

#include <string>
#include <vector>

namespace Stat {

// The closing tip: the next numbered tip after the one shown last (kept per
// player in "NTip", so the tips go on after a restart), wrapped and centred in
// its width under the title "Tip"; it rises into its place from far below.
// A level that paid a speed bonus explains it instead ("SpeedBonusTip", where
// the data has it) and leaves the numbered tips where they were: the numbered
// tips hold only what is true of every level, since most levels pay none.
class Tip : public MovingRow {
public:
    Tip(float x, float y, float startTime, int width, bool speedBonusPaid);
    ~Tip() noexcept(false) override {}
    void Draw() override;
    int GetHeight() const { return _height; }
    const std::vector<std::string>& GetLines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    std::string _bodyFont;
    std::string _titleFont;
    std::string _title;
    float _titleX;
    float _titleY;
    int _height;
};

} // namespace Stat
