#pragma once
#include <string>

// What the shop and the tank share through the store while an item goes from
// one to the other: an item bought and not yet placed, and the tank's move
// mode; and the store entries whose names the shop sends to the tank and the
// aquarium's bottom to be read and filled: the shop's state and the fish
// counts.
namespace ShopStoreKeys {

inline constexpr char IN_ITEM_BUY[] = "inItemBuy";
inline constexpr char MOVE_MODE[] = "Move mode";
inline constexpr char SHOP_STATE[] = "ShopState";
inline constexpr char FISH_COUNTS[] = "FishesTemporary";

// How many of a shop item (a decoration or device) the player owns, by the
// item's id.
inline std::string ItemAmount(const std::string& itemId) { return itemId + "Amount"; }

} // namespace ShopStoreKeys
