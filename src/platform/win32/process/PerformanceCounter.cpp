#include "platform/win32/process/PerformanceCounter.h"

#include <ctime>

namespace win32 {

namespace {

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1000000000;

std::function<std::int64_t()>& CounterSource()
{
    static std::function<std::int64_t()> source;
    return source;
}

} // namespace

bool QueryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = NANOSECONDS_PER_SECOND;
    return true;
}

bool QueryPerformanceCounter(std::int64_t& counter)
{
    if (CounterSource()) {
        counter = CounterSource()();
        return true;
    }
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    counter = std::int64_t(now.tv_sec) * NANOSECONDS_PER_SECOND + now.tv_nsec;
    return true;
}

namespace testhooks {
void OverridePerformanceCounter(std::function<std::int64_t()> source) { CounterSource() = std::move(source); }
} // namespace testhooks

} // namespace win32
