#pragma once
#include <string>

namespace Stat {

// Plays a sample of the statistics once, panned as the sample itself says.
void PlaySample(const std::string& name);
// A step this long is a fast-forward: its bursts, arrivals and ticks are left out.
constexpr float LONG_STEP = 1.0f;

} // namespace Stat
