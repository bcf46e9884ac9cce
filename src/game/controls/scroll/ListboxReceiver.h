#pragma once
#include <string>

// The list box (ListboxControl), named by its screen: the players dialog
// fills it, chooses a row and asks which row is chosen.
namespace ListboxReceiver {

inline constexpr char CLEAR[] = "clear";
inline constexpr char ADD_NORMAL[] = "add normal ";
inline constexpr char REMOVE_ACTIVE[] = "remove active";
inline constexpr char SET_ACTIVE[] = "set active ";
inline constexpr char CLICK_ON[] = "click on ";
inline constexpr char GET_ACTIVE[] = "get active";
inline constexpr char IS_EMPTY[] = "is empty";

inline std::string AddNormal(const std::string& value) { return ADD_NORMAL + value; }
inline std::string SetActive(const std::string& value) { return SET_ACTIVE + value; }

} // namespace ListboxReceiver
