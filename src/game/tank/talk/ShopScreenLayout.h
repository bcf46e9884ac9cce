#pragma once

// Where the shop screen's parts stand over the tank, in the scene's terms (y
// grows upward; the tank's floor y is the scene's): the tank sets what it must
// place itself where the player sees and reaches it in the shop.
namespace ShopScreenLayout {

// The game panel (the money, the tank's bars, the Menu button) covers the
// scene's bottom rows below this height, over the front of the tank's floor:
// what stands lower is hidden under it, and a press there is the panel's.
inline constexpr int GAME_PANEL_TOP = 110;

} // namespace ShopScreenLayout
