/*
 * Checks that two clock readings, turned into elapsed seconds and then into text, give the
 * expected log line with two decimals.
 */
#include "game/app/TimeCounter.h"

#include <gtest/gtest.h>

namespace {

// Year and month are the same for all readings, so cases differ only from the day down; fields not
// set here, such as the day of the week, stay zero.
win32::SYSTEMTIME At(int day, int hour, int minute, int second, int millisecond)
{
    win32::SYSTEMTIME time{};
    time.wYear = 2024;
    time.wMonth = 3;
    time.wDay = static_cast<std::uint16_t>(day);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    time.wSecond = static_cast<std::uint16_t>(second);
    time.wMilliseconds = static_cast<std::uint16_t>(millisecond);
    return time;
}

} // namespace

TEST(TimeCounterTest, ElapsedTimeOfDayAsLogged)
{
    struct Case {
        win32::SYSTEMTIME start;
        win32::SYSTEMTIME end;
        const char* text;
    };
    // The third case is 5 ms across a change of hour and expects 0.01, so the text rounds and does
    // not cut off.
    const Case cases[] = {
        {At(1, 10, 0, 0, 0), At(1, 10, 0, 0, 0), "Loading time = 0.00"},
        {At(1, 10, 0, 0, 0), At(1, 10, 0, 12, 340), "Loading time = 12.34"},
        {At(1, 10, 59, 59, 999), At(1, 11, 0, 0, 4), "Loading time = 0.01"},
        {At(1, 9, 30, 0, 0), At(1, 11, 0, 1, 500), "Loading time = 5401.50"},
        // The date does not count: across midnight the count is a day short.
        {At(1, 23, 59, 59, 500), At(2, 0, 0, 0, 250), "Loading time = -86399.25"},
        {At(1, 10, 0, 0, 0), At(9, 10, 0, 0, 0), "Loading time = 0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeCounter::Text("Loading time = ", TimeCounter::ElapsedSeconds(c.start, c.end)), c.text);
}
