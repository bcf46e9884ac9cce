#pragma once

// The shop screen's movers and its sell target, named by the shop's data: the
// tank slides them in and out as an item is picked up and put down, and the
// shop does as it sells.
namespace ShopScreenReceivers {

inline constexpr char SELL_TARGET_NAME[] = "Sell target";
inline constexpr char SELL_MOVER_NAME[] = "Sell mover";
inline constexpr char SHOP_MOVER_NAME[] = "Shop mover";
inline constexpr char MOUSE_HELP_MOVER_NAME[] = "Mouse help mover";

} // namespace ShopScreenReceivers
