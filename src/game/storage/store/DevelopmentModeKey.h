#pragma once

// The global switch of development mode, set from the settings file: the
// developer keys, the diagnostic controls and the list of the strings used.
namespace DevelopmentModeKey {

inline constexpr char DEV[] = "dev";

} // namespace DevelopmentModeKey
