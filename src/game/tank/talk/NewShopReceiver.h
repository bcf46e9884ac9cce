#pragma once
#include <string>

// The shop panel over the tank (ShopControl, "New Shop"): the tank tells it
// what was placed or sold and asks it for a fish's hint icon. It sits in the
// tank's folder because the tank, below the shop, talks to it.
namespace NewShopReceiver {

inline constexpr char NAME[] = "New Shop";

inline constexpr char PLACED[] = "placed";
inline constexpr char PLUS[] = "plus";
inline constexpr char REMOVE_ICON[] = "rem icon ";
inline constexpr char ITEM_SELL[] = "item sell ";
// "set tab <number>": the tab shown, fish 0, beauty 1, comfort 2.
inline constexpr char SET_TAB[] = "set tab ";
// The query for the icon of the item a fish wishes for.
inline constexpr char GET_HINT_ICON[] = "get hint icon";

inline std::string SetTab(int tab) { return SET_TAB + std::to_string(tab); }

} // namespace NewShopReceiver
