#pragma once
#include <string>

// The shop's basket, the sell target (BasketControl, named in
// ShopScreenReceivers.h): the tank and the shop tell it its mode, its help and
// what the item in the hand does. Its messages; "mode <mode>" and "show help
// <mode>" take SELL or CANCEL.
namespace BasketReceiver {

inline constexpr char MODE[] = "mode ";
inline constexpr char SHOW_HELP[] = "show help ";
inline constexpr char SELL[] = "sell";
inline constexpr char CANCEL[] = "cancel";
inline constexpr char HIDE_HELP[] = "hide help";
inline constexpr char FREEZE[] = "freeze";
inline constexpr char UNFREEZE[] = "unfreeze";
inline constexpr char PLAY_ANIMATION_THEN[] = "play animation then";

inline std::string Mode(const char* mode) { return MODE + std::string(mode); }
inline std::string ShowHelp(const char* mode) { return SHOW_HELP + std::string(mode); }

} // namespace BasketReceiver
