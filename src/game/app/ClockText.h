#pragma once
#include <ctime>
#include <string>

// The screensaver's clock: "13:45:0" with clock type 24, "1:45:0 PM" with any
// other; plain numbers without leading zeros.
std::string ClockText(const std::tm& localTime, int clockType);
