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

// A tank's indicator value (a fraction, 1 at full), by the tank's number and
// the indicator bar's receiver name (TankIndicatorsReceivers::FISH_NAME...):
// "1 FishIndicator".
inline std::string Indicator(const std::string& tank, const std::string& indicator) { return tank + " " + indicator; }
// What a tab of the shop has cost the player in a tank, by the tab's kind
// ("Fish", "Beauty", "Comfort").
inline std::string KindCost(const std::string& tank, const std::string& kind) { return tank + " " + kind + "Cost"; }
// The last item bought in a tank and how many of it in a row, for the
// shop's advisor (the names keep their old spelling: stored files hold them).
inline std::string LastItemBought(const std::string& tank) { return tank + " LastItemBougth"; }
inline std::string SameItemsBought(const std::string& tank) { return tank + " SameItemsBougthCounter"; }
// Whether the cup award's effect was shown in a tank.
inline std::string CupEffectShown(const std::string& tank) { return tank + " cup showen effect"; }

} // namespace ProgressionStoreKeys
