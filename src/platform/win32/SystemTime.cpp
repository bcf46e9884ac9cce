/*
 * Takes one reading of the real-time clock and splits it into UTC fields, so seconds and
 * milliseconds belong together.
 */
#include "platform/win32/SystemTime.h"

#include <ctime>

namespace win32 {

void GetSystemTime(SYSTEMTIME* time)
{
    const long nanosecondsPerMillisecond = 1000000;
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give 2024 and 1.
    time->wYear = static_cast<std::uint16_t>(utc.tm_year + 1900);
    time->wMonth = static_cast<std::uint16_t>(utc.tm_mon + 1);
    time->wDayOfWeek = static_cast<std::uint16_t>(utc.tm_wday);
    time->wDay = static_cast<std::uint16_t>(utc.tm_mday);
    time->wHour = static_cast<std::uint16_t>(utc.tm_hour);
    time->wMinute = static_cast<std::uint16_t>(utc.tm_min);
    time->wSecond = static_cast<std::uint16_t>(utc.tm_sec);
    // Rounds down: 999999999 ns gives 999, never 1000.
    time->wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / nanosecondsPerMillisecond);
}

} // namespace win32
