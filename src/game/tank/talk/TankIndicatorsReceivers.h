#pragma once

// The shop's three indicator bars, by tab: fish, beauty, comfort. The tank
// hints at a placed item's beauty; the shop and its cup fill them.
namespace TankIndicatorsReceivers {

inline constexpr char FISH_NAME[] = "FishIndicator";
inline constexpr char BEAUTY_NAME[] = "BeautyIndicator";
inline constexpr char COMFORT_NAME[] = "ComfortIndicator";
inline constexpr int COUNT = 3;
inline constexpr const char* BY_TAB[COUNT] = {FISH_NAME, BEAUTY_NAME, COMFORT_NAME};

inline constexpr char HINT_NOTHING_ADDED[] = "hint value add 0.0";

} // namespace TankIndicatorsReceivers
