#pragma once

// A glass that can be turned on and off (ControlledZGlassControl), named by
// its screen: the players dialog turns it on over the list.
namespace ZGlassReceiver {

inline constexpr char TURN_ON[] = "turn on";
inline constexpr char TURN_OFF[] = "turn off";

} // namespace ZGlassReceiver
