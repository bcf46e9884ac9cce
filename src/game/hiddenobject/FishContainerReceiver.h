#pragma once

// The level's seahorse container (FishContainerControl): the field asks it for
// a hint, and a found item grows its seahorse through it.
namespace FishContainerReceiver {

inline constexpr char NAME[] = "FishContainerControl";
inline constexpr char POST[] = "post:FishContainerControl";

inline constexpr char INIT_SEAHORSES[] = "init seahorses";
inline constexpr char INCREASE_ACTIVE_HINTS[] = "Increase active hints number";

} // namespace FishContainerReceiver
