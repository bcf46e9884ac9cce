#pragma once

// What the tips panel remembers of the active player: the tip it is at, when
// it last gave an indicator tip, and which of the special tips have been
// given.
namespace TipsStoreKeys {

inline constexpr char CURRENT_TIP[] = "Current Tip";
inline constexpr char SPAM_TIME[] = "Spam Time";
// "none" once a special tip was shown.
inline constexpr char SPECIAL_TIPS[] = "SpecialTips";
inline constexpr char TIP_FIRST_CUP[] = "tipFirstCup";
// Asks for its tip at one, spent at two.
inline constexpr char FIRST_LIGHTNING[] = "firstLigthning";
inline constexpr char TIP_FIRST_LOSING[] = "tipFirstLosing";
inline constexpr char TIP_TWO_CUP[] = "tipTwoCup";

} // namespace TipsStoreKeys
