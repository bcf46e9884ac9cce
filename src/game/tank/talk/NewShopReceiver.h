#pragma once

// The shop panel over the tank (ShopControl, "New Shop"): the tank tells it
// what was placed or sold and asks it for a fish's hint icon. It sits in the
// tank's folder because the tank, below the shop, talks to it.
namespace NewShopReceiver {

inline constexpr char NAME[] = "New Shop";

inline constexpr char PLACED[] = "placed";
inline constexpr char PLUS[] = "plus";
inline constexpr char REMOVE_ICON[] = "rem icon ";
inline constexpr char ITEM_SELL[] = "item sell ";

} // namespace NewShopReceiver
