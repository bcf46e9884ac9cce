#pragma once
#include <string>

// The tank indicator bar of the shop: how far a rating fills it. Before the
// tank's first cup the bar shows the way to it (values 0 to 1); once a cup is
// won it shows the way beyond it (1 to 2). Only a complete stage fills the
// whole bar, so that a full bar always means the goal is reached.
class ProgressBarControl {
public:
    static constexpr int BAR_LENGTH = 194;
    // The stored cup of a tank before its first one.
    static constexpr const char* NO_CUP = "None";

    explicit ProgressBarControl(const std::string& cupText) : _cupText(cupText) {}

    // Filled pixels for the value in the current stage.
    int ValueToWidth(float value) const;
    // One screen serves all tanks: the first ".tankId." of a stored name
    // becomes the tank.
    static void ReplaceTankId(std::string& name, const std::string& tankId);

private:
    int _barLength = BAR_LENGTH;
    std::string _cupText;
};
