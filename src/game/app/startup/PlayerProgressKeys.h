#pragma once
#include <string>

// How far the active player has come: the tank they keep, the tanks they have
// opened, and the first visits the head greets.
namespace PlayerProgressKeys {

inline constexpr char CURRENT_TANK[] = "Current Tank";
inline constexpr char TANK_2_UNLOCKED[] = "2 tank unlocked";
inline constexpr char TANK_3_UNLOCKED[] = "3 tank unlocked";
inline constexpr char NEW_USER[] = "New User";
inline constexpr char FIRST_MAIN_MENU_ENTER[] = "first main menu enter";
inline constexpr char CUP_1_LAST_SHOW[] = "1 Cup Last Show";
inline constexpr char CUP_2_LAST_SHOW[] = "2 Cup Last Show";

// Whether a tank, by its number ("2", "3"), is opened; TANK_2_UNLOCKED and
// TANK_3_UNLOCKED are two of these names.
inline std::string TankUnlocked(const std::string& tank) { return tank + " tank unlocked"; }

} // namespace PlayerProgressKeys
