#pragma once
#include <cstdint>

namespace win32 {

// A calendar time broken into its fields; months and days count from 1,
// Sunday is day 0 of the week.
struct SYSTEMTIME {
    std::uint16_t wYear;
    std::uint16_t wMonth;
    std::uint16_t wDayOfWeek;
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};

// The current time in UTC, to the millisecond.
void GetSystemTime(SYSTEMTIME* time);

} // namespace win32
