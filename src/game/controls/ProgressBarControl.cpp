/*
 * Turns a rating into filled pixels for the current stage and puts a tank's id into a stored name.
 */
#include "game/controls/ProgressBarControl.h"

#include <algorithm>

namespace {

const char* const TANK_ID = ".tankId.";
constexpr float FIRST_STAGE_END = 1.0f;
constexpr float SECOND_STAGE_END = 2.0f;
// A part-filled bar stays this short of full.
constexpr int UNFINISHED_GAP = 2;

} // namespace

int ProgressBarControl::ValueToWidth(float value) const
{
    if (value <= 0)
        return 0;
    float filled;
    if (_cupText == NO_CUP) {
        if (value >= FIRST_STAGE_END)
            return _barLength;
        filled = float(_barLength) * value;
    } else {
        if (value >= SECOND_STAGE_END)
            return _barLength;
        if (value <= FIRST_STAGE_END)
            return 0;
        // With a cup, 1.25 fills 0.25 * 194 = 48.5, cut to 48.
        filled = (value - FIRST_STAGE_END) * float(_barLength);
    }
    // At length 194, 0.5 gives 97, but 0.999 gives 193 and is held to 192.
    return std::min(int(filled), _barLength - UNFINISHED_GAP);
}

void ProgressBarControl::ReplaceTankId(std::string& name, const std::string& tankId)
{
    std::string::size_type at = name.find(TANK_ID);
    if (at != std::string::npos)
        name.replace(at, std::char_traits<char>::length(TANK_ID), tankId);
}
