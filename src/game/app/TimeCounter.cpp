#include "game/app/TimeCounter.h"

#include "game/core/HtmlLog.h"

#include <cstdio>

namespace {
constexpr long MINUTES_PER_HOUR = 60;
constexpr long SECONDS_PER_MINUTE = 60;
constexpr long MILLISECONDS_PER_SECOND = 1000;
constexpr double SECONDS_PER_MILLISECOND = 0.001;
} // namespace

TimeCounter::TimeCounter(const std::string& label) : _label(label) { win32::GetSystemTime(&_start); }

void TimeCounter::WriteToLog() const
{
    win32::SYSTEMTIME now;
    win32::GetSystemTime(&now);
    GetLog().WriteLine(Text(_label, ElapsedSeconds(_start, now)));
}

double TimeCounter::ElapsedSeconds(const win32::SYSTEMTIME& start, const win32::SYSTEMTIME& end)
{
    long hours = long(end.wHour) - start.wHour;
    long minutes = hours * MINUTES_PER_HOUR + (long(end.wMinute) - start.wMinute);
    long seconds = minutes * SECONDS_PER_MINUTE + (long(end.wSecond) - start.wSecond);
    long milliseconds = seconds * MILLISECONDS_PER_SECOND + (long(end.wMilliseconds) - start.wMilliseconds);
    return milliseconds * SECONDS_PER_MILLISECOND;
}

std::string TimeCounter::Text(const std::string& label, double seconds)
{
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%0.2f", seconds);
    return label + formatted;
}
