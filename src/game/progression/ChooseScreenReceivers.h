#pragma once

// The choose screen's rays, which the screen's data names and the choose
// control fades as the book opens and closes.
namespace ChooseScreenReceivers {

inline constexpr char RAYS_NAME[] = "RaysAlphaChanger";
inline constexpr char POST_RAYS[] = "post:RaysAlphaChanger";

} // namespace ChooseScreenReceivers
