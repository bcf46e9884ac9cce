#pragma once
#include <string>

// The level's clock (ISpyClockControl): the statistics keep it told the time
// left.
namespace ISpyClockReceiver {

inline constexpr char NAME[] = "ISpyClockControl";
inline constexpr char POST[] = "post:ISpyClockControl";

inline constexpr char SET_TIME[] = "Set time to ";
// "show at position <x>:<y>": the clock, hidden, shows itself there.
inline constexpr char SHOW_AT[] = "show at position ";

inline std::string ShowAt(int x, int y) { return SHOW_AT + std::to_string(x) + ":" + std::to_string(y); }

} // namespace ISpyClockReceiver
