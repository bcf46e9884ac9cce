/*
 * Checks that the clock is reported in UTC: the call is bracketed by two readings of std::time,
 * and its fields are turned back into seconds with timegm, which takes them as UTC.
 */
#include "platform/win32/SystemTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(SystemTimeTest, TheFieldsAreTheCurrentTimeInUtc)
{
    std::time_t before = std::time(nullptr);
    win32::SYSTEMTIME now{};
    win32::GetSystemTime(&now);
    std::time_t after = std::time(nullptr);

    std::tm fields{};
    // tm counts years from 1900 and months from zero.
    fields.tm_year = now.wYear - 1900;
    fields.tm_mon = now.wMonth - 1;
    fields.tm_mday = now.wDay;
    fields.tm_hour = now.wHour;
    fields.tm_min = now.wMinute;
    fields.tm_sec = now.wSecond;
    std::time_t read = timegm(&fields);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_EQ(now.wDayOfWeek, fields.tm_wday);
    EXPECT_LT(now.wMilliseconds, 1000);
}
