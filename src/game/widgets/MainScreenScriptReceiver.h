#pragma once

// The main screen's and the shop's Lua function, told of a press on the money.
namespace MainScreenScriptReceiver {

inline constexpr char LUA_NAME[] = "lua:MainScreenAndShopFunc";

inline constexpr char MONEY_PRESSED[] = "Main screen or shop money pressed";

} // namespace MainScreenScriptReceiver
