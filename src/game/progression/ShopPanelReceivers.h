#pragma once

// The shop screen's parts that the shop, its card list and the tutorial fill
// and move, named by the shop's data, and the shop's Lua functions.
namespace ShopPanelReceivers {

inline constexpr char OVER_SCREEN_NAME[] = "Over shop screen";
inline constexpr char DESCRIPTION_NAME[] = "Description";
inline constexpr char CONTEXT_NAME[] = "ShopContext";
inline constexpr char NOT_ENOUGH_MONEY_NAME[] = "NotEnouthMoney";
inline constexpr char MODAL_DIALOG_NAME[] = "Shop modal dialog";
inline constexpr char MONEY_EFFECT_NAME[] = "Money effect";
inline constexpr char SHOP_SCRIPT_LUA_NAME[] = "lua:ShopFunc";
inline constexpr char MOVE_PANELS_LUA_NAME[] = "lua:MoveShopPanels";

} // namespace ShopPanelReceivers
