#pragma once
#include <ctime>
#include <string>

// The screensaver's clock: "13:45:00" with clock type 24, "1:45:00 PM" with
// any other; the hour without a leading zero, minutes and seconds with two
// digits.
std::string ClockText(const std::tm& localTime, int clockType);
