#pragma once

// The hidden-object levels' record of the active player: where they are in
// the locations, the mode, the hints held, and what the hints' lessons have
// shown.
namespace LevelStoreKeys {

inline constexpr char CURRENT_LOCATION[] = "CurrentLocation";
inline constexpr char CURRENT_MODE[] = "CurrentMode";
inline constexpr char CURRENT_STAGE[] = "CurrentStage";
inline constexpr char CURRENT_N[] = "CurrentN";
inline constexpr char IS_RELAXED_MODE[] = "IsRelaxedMode";
inline constexpr char HINTS[] = "nHints";
inline constexpr char SHOWN_HINT_ABOUT_HINT[] = "Shown hint about hint";
inline constexpr char ALL_MONEY_FROM_START[] = "All money from start";
inline constexpr char IDEAL_MONEY[] = "Ideal money";
inline constexpr char LAST_OBJECTS[] = "LastObjects";
inline constexpr char LOCATIONS_LAST[] = "LocationsLast";
inline constexpr char OLD_MODE[] = "OldMode";
inline constexpr char PLAYS_COUNT[] = "PlaysCount";
inline constexpr char OLD_LEVEL_MONEY[] = "oldLevelMoneyValue";
inline constexpr char STATISTICS_TIP[] = "NTip";

} // namespace LevelStoreKeys
