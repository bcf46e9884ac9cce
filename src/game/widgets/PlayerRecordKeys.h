#pragma once
#include <string>

// The active player's money and the time they have played, which the levels
// add to and the money counters and the tips read; and the record of the
// player's game the tips read: the level reached, the levels lost, the cups of
// the first two tanks, and each tank's indicators (named after the tank).
namespace PlayerRecordKeys {

inline constexpr char MONEY[] = "Money";
inline constexpr char IN_GAME_TIME[] = "Player in game time";
inline constexpr char LEVEL_NUMBER[] = "LevelNumber";
inline constexpr char LEVELS_LOST[] = "Levels lost";
inline constexpr char CUP_1[] = "1 Cup";
inline constexpr char CUP_2[] = "2 Cup";
inline constexpr char FISH_INDICATOR_SUFFIX[] = " Fish indicator value";
inline constexpr char BEAUTY_INDICATOR_SUFFIX[] = " Beauty indicator value";
inline constexpr char COMFORT_INDICATOR_SUFFIX[] = " Comfort indicator value";

// The cup a tank has won ("None", "Silver", "Gold"), by the tank's number
// ("1", "2", "3"); CUP_1 and CUP_2 are two of these names.
inline std::string Cup(const std::string& tank) { return tank + " Cup"; }
inline std::string Cup(int tank) { return Cup(std::to_string(tank)); }

} // namespace PlayerRecordKeys
