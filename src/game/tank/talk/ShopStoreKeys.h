#pragma once

// What the shop and the tank share through the store while an item goes from
// one to the other: an item bought and not yet placed, and the tank's move
// mode.
namespace ShopStoreKeys {

inline constexpr char IN_ITEM_BUY[] = "inItemBuy";
inline constexpr char MOVE_MODE[] = "Move mode";

} // namespace ShopStoreKeys
