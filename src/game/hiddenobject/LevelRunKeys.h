#pragma once

// One level's run, kept for this run of the program only: the money won and
// its bonuses, the hints in hand before the level, and where the statistics
// draw their inner part.
namespace LevelRunKeys {

inline constexpr char LEVEL_MONEY[] = "temp:Level money";
inline constexpr char LEVEL_MONEY_TOTAL[] = "temp:Level money total";
inline constexpr char SPEED_BONUS[] = "temp:Speed bonus";
inline constexpr char PRE_HINTS[] = "temp:PreHints";
inline constexpr char STATISTICS_INNER_X[] = "temp:StatisticsInnerPosX";
inline constexpr char STATISTICS_INNER_Y[] = "temp:StatisticsInnerPosY";
inline constexpr char HINT_BONUS[] = "temp:Hint bonus";
inline constexpr char THIRD_BONUS[] = "temp:3rd bonus";
inline constexpr char EXIT_TYPE[] = "temp:Exit type";
inline constexpr char HINTS_TO_FIND[] = "temp:hints to find";
inline constexpr char LEVEL_FINISH_TIME[] = "temp:level finish time";
inline constexpr char TRIED_HINT_ABOUT_HINT[] = "temp:tried to show hint about hint";

} // namespace LevelRunKeys
