#pragma once
#include <string>

// A changer of a control's look (ChangerControls), named by its screen.
namespace ChangerReceiver {

// "change alpha to <alpha>", the alpha as a stored number ("1.0").
inline constexpr char CHANGE_ALPHA_TO[] = "change alpha to ";

inline std::string ChangeAlphaTo(const std::string& alpha) { return CHANGE_ALPHA_TO + alpha; }

} // namespace ChangerReceiver
