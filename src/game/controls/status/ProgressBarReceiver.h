#pragma once
#include "game/core/text/Float.h"

#include <string>

// An indicator bar (ProgressBarControl), named by its screen (the shop's
// three are in TankIndicatorsReceivers.h): the shop hints at what an item
// would add, shows the cup's level over the bar and starts its effect.
namespace ProgressBarReceiver {

inline constexpr char HINT_VALUE_ADD[] = "hint value add ";
// "overcup <level>", "set cup <cup>", "start effect at <level>".
inline constexpr char OVERCUP[] = "overcup ";
inline constexpr char SET_CUP[] = "set cup ";
inline constexpr char START_EFFECT_AT[] = "start effect at ";

inline std::string HintValueAdd(float value) { return HINT_VALUE_ADD + Float::ToStoredString(value); }
inline std::string Overcup(const std::string& level) { return OVERCUP + level; }
inline std::string SetCup(const std::string& cup) { return SET_CUP + cup; }
inline std::string StartEffectAt(const std::string& level) { return START_EFFECT_AT + level; }

} // namespace ProgressBarReceiver
