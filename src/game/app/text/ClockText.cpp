/*
 * Formats a time for display: both clock types share the minutes and seconds part and differ in
 * hour and suffix.
 */
#include "game/app/text/ClockText.h"

#include "game/core/text/Int.h"

namespace {
constexpr int CLOCK_24 = 24;
constexpr int HALF_DAY = 12;
constexpr int TWO_DIGITS = 10;

std::string TwoDigits(int value) { return (value < TWO_DIGITS ? "0" : "") + IntToString(value); }
} // namespace

std::string ClockText(const std::tm& localTime, int clockType)
{
    std::string minutesSeconds = ":" + TwoDigits(localTime.tm_min) + ":" + TwoDigits(localTime.tm_sec);
    if (clockType == CLOCK_24)
        return IntToString(localTime.tm_hour) + minutesSeconds;
    // A 12-hour clock has no hour 0: midnight and noon both read 12.
    int hour = localTime.tm_hour % HALF_DAY;
    if (hour == 0)
        hour = HALF_DAY;
    // The suffix comes from the unreduced hour: 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
    return IntToString(hour) + minutesSeconds + (localTime.tm_hour >= HALF_DAY ? " PM" : " AM");
}
