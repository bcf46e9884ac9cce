#pragma once
#include <string>

// The text field (EditControl), named by its screen: its text set and asked
// for, its cursor turned off while a dialog over it is open.
namespace EditReceiver {

inline constexpr char SET_VALUE[] = "set value ";
inline constexpr char GET_VALUE[] = "get value";
inline constexpr char ENABLE_CURSOR[] = "enable cursor";
inline constexpr char DISABLE_CURSOR[] = "disable cursor";

inline std::string SetValue(const std::string& value) { return SET_VALUE + value; }

} // namespace EditReceiver
