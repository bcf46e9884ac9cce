#pragma once

// The options panel's mover, named by the options screen's data.
namespace OptionsScreenReceivers {

inline constexpr char MOVER_NAME[] = "Options mover";

} // namespace OptionsScreenReceivers
