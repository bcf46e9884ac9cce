#pragma once

// The active player's money and the time they have played, which the levels
// add to and the money counters and the tips read.
namespace PlayerRecordKeys {

inline constexpr char MONEY[] = "Money";
inline constexpr char IN_GAME_TIME[] = "Player in game time";

} // namespace PlayerRecordKeys
