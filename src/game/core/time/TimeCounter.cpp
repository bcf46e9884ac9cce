/*
 * Takes a performance counter reading at construction and turns the distance from it into seconds
 * on demand. Reading does not stop or reset the count, so one counter can be logged repeatedly.
 */
#include "game/core/time/TimeCounter.h"

#include "game/core/failure/HtmlLog.h"
#include "platform/win32/process/PerformanceCounter.h"

#include <cstdio>

TimeCounter::TimeCounter(const std::string& label) : _start(ReadCounter()), _label(label) {}

std::int64_t TimeCounter::ReadCounter()
{
    std::int64_t counter = 0;
    win32::QueryPerformanceCounter(counter);
    return counter;
}

double TimeCounter::GetElapsedSeconds() const
{
    std::int64_t frequency = 1;
    win32::QueryPerformanceFrequency(frequency);
    // Ticks are subtracted as integers, before rounding to double: 25000000 ticks at 10000000 a
    // second give 2.5.
    return double(ReadCounter() - _start) / double(frequency);
}

std::string TimeCounter::GetText() const
{
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%0.2f", GetElapsedSeconds());
    return _label + seconds;
}

void TimeCounter::WriteToLog() const { LogLine(GetText()); }
