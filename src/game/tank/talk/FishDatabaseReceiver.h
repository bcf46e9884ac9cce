#pragma once
#include <string>

// The fish of a tank's shop, one receiver a tank: "<tank> Fish Database",
// tanks counted from 1.
namespace FishDatabaseReceiver {

inline constexpr char NAME_AFTER_TANK[] = " Fish Database";

// tank: counted from 0, as the game keeps it.
inline std::string NameOf(int tank) { return std::to_string(tank + 1) + NAME_AFTER_TANK; }

} // namespace FishDatabaseReceiver
