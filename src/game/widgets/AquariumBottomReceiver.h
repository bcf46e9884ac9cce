#pragma once

// The tank's floor (ZOrderControl under the name "Aquarium bottom"): the
// shop, the basket, the plants and the fish tell it what to add, take away
// and show. It sits below the tank because the basket, a widget, talks to it.
namespace AquariumBottomReceiver {

inline constexpr char NAME[] = "Aquarium bottom";

} // namespace AquariumBottomReceiver
