#pragma once
#include <string>

// What the choose screen, the shop and the options remember of the active
// player: the remarks and first sights each shown once, the hint switches the
// player chose, and (for this run only) when the shop's advisor last spoke.
namespace ProgressionStoreKeys {

inline constexpr char MEGA_CUP_SHOWN[] = "mega cup showed";
inline constexpr char SILVER_INDICATORS_REMARK[] = "Megapokazateli_msg";
inline constexpr char FIRST_FISH_WISH[] = "FirstFishWish";
inline constexpr char SHOW_FIELD_HINTS[] = "Show game field hints";
inline constexpr char SHOW_SHOP_TIPS[] = "Show shop tips";
inline constexpr char TIME_FROM_LAST_ADVICE[] = "temp:Time from last message";

// A cassette of the choose screen, by its text id, once its movie was seen.
inline std::string CassetteShown(const std::string& textId) { return "is show " + textId; }

} // namespace ProgressionStoreKeys
