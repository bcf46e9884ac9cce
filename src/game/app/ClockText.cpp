#include "game/app/ClockText.h"

#include "game/core/Int.h"

namespace {
constexpr int CLOCK_24 = 24;
constexpr int HALF_DAY = 12;
} // namespace

std::string ClockText(const std::tm& localTime, int clockType)
{
    std::string minutesSeconds = ":" + IntToString(localTime.tm_min) + ":" + IntToString(localTime.tm_sec);
    if (clockType == CLOCK_24)
        return IntToString(localTime.tm_hour) + minutesSeconds;
    return IntToString(localTime.tm_hour % HALF_DAY) + minutesSeconds + (localTime.tm_hour >= HALF_DAY ? " PM" : " AM");
}
