#pragma once
#include <string>

// What the tank remembers of the active player: the mouse help of the shop's
// moving and selling, each shown once, and whether a fish's wish is showing.
namespace TankStoreKeys {

inline constexpr char SHOW_MOUSE_HELP[] = "Show podskazka pro mouse";
inline constexpr char SHOW_SELL_MOUSE_HELP[] = "Show podskazka pro mouse 2";
inline constexpr char FISH_WISH_VISIBLE[] = "FishWishVisible";

// How many fish of a kind the player keeps in a tank, by the tank's number
// ("1") and the kind's id.
inline std::string FishAmount(const std::string& tank, const std::string& kind)
{
    return tank + " " + kind + " amount";
}

} // namespace TankStoreKeys
