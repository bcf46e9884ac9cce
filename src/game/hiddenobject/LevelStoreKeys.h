#pragma once
#include <string>

// The hidden-object levels' record of the active player: where they are in
// the locations, the mode, the hints held, and what the hints' lessons have
// shown; how far the level being loaded has come.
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
inline constexpr char LOAD_LEVEL_PROGRESS[] = "Load level progress";

// A character's message of the field, once shown, is not shown again.
inline std::string ShownMessage(const std::string& name) { return "Shown message [" + name + "]"; }
// The location last played in a mode, which the next choice leaves out.
inline std::string LocationLastIn(const std::string& mode) { return "LocationLastIn_" + mode; }

} // namespace LevelStoreKeys
