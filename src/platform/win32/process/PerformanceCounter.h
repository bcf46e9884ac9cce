#pragma once
#include <cstdint>
#include <functional>

namespace win32 {

// The high-resolution counter, read from the system's monotonic clock, so a
// later reading is never smaller than an earlier one, whatever the processor
// the thread runs on and whatever the wall clock does (midnight, time changes).
bool QueryPerformanceFrequency(std::int64_t& frequency);
bool QueryPerformanceCounter(std::int64_t& counter);

namespace testhooks {
// Counter readings from the given source in place of the clock; an empty
// source gives the clock back. The frequency stays the clock's.
void OverridePerformanceCounter(std::function<std::int64_t()> source);
} // namespace testhooks

} // namespace win32
