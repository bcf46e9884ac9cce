#pragma once
#include <string>

// What the shop and the tank share through the store while an item goes from
// one to the other: an item bought and not yet placed, and the tank's move
// mode; and the store entries whose names the shop sends to the tank and the
// aquarium's bottom to be read and filled: the shop's state and the counts
// of its fish and of its decorations.
namespace ShopStoreKeys {

inline constexpr char IN_ITEM_BUY[] = "inItemBuy";
inline constexpr char MOVE_MODE[] = "Move mode";
inline constexpr char SHOP_STATE[] = "ShopState";
inline constexpr char FISH_COUNTS[] = "FishesTemporary";
inline constexpr char DECORATION_COUNTS[] = "DecorationsTemporary";

// How many of a fish or decoration the current tank holds, by the item's id:
// the shop writes it anew from the tank's own count whenever it opens on a
// tank, and keeps it with every trade there.
inline std::string ItemAmount(const std::string& itemId) { return itemId + "Amount"; }

} // namespace ShopStoreKeys
