#pragma once
#include <cstdint>

namespace win32 {

// Processor masks of the first 64 processors, bit n for processor n.
// The process mask is the set the program may run on.
bool GetProcessAffinityMask(std::uint64_t& processMask, std::uint64_t& systemMask);
// Binds the calling thread; answers its mask before the change, 0 on failure.
std::uint64_t SetThreadAffinityMask(std::uint64_t mask);

} // namespace win32
