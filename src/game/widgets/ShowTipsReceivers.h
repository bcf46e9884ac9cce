#pragma once

// The shop tips' screen layer and panel, which the shop's data names and the
// tips control fills.
namespace ShowTipsReceivers {

inline constexpr char SCREEN_NAME[] = "ShopTipsScreen";
inline constexpr char PANEL_NAME[] = "ShopTips";

} // namespace ShowTipsReceivers
