#pragma once

// The shop's cup (CupRenderControl, "CupRenderElement"): told to look whether
// the tank has earned a new cup after each purchase.
namespace CupRenderReceiver {

inline constexpr char NAME[] = "CupRenderElement";

inline constexpr char CHECK_FOR_NEW_CUP[] = "CheckForNewCup";

} // namespace CupRenderReceiver
