#pragma once
#include <string>

// The speaking character's panel (PersDialogControl), under the shop's name
// and the level's. It sits below the character's folder because the level,
// which stands beside it, talks to it too.
namespace PersDialogReceiver {

inline constexpr char SHOP_NAME[] = "PersDialog";
inline constexpr char LEVEL_NAME[] = "ISpyPersDialog";

inline constexpr char HIDE[] = "hide";
inline std::string Show(const std::string& step) { return "show " + step; }

} // namespace PersDialogReceiver
