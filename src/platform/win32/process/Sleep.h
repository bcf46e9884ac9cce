#pragma once
#include <cstdint>
#include <functional>

namespace win32 {

// Gives the processor away for about the given time; 0 only yields it.
void Sleep(std::uint32_t milliseconds);

namespace testhooks {
// Sleeps go to the given sink in place of the system; an empty sink gives the
// system back.
void OverrideSleep(std::function<void(std::uint32_t)> sink);
} // namespace testhooks

} // namespace win32
