#pragma once

// The level's clock (ISpyClockControl): the statistics keep it told the time
// left.
namespace ISpyClockReceiver {

inline constexpr char NAME[] = "ISpyClockControl";
inline constexpr char POST[] = "post:ISpyClockControl";

inline constexpr char SET_TIME[] = "Set time to ";

} // namespace ISpyClockReceiver
