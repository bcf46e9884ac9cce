#pragma once
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"

#include <string>

// The targets panel (ISpyTargetsControl): the field, the targets and the
// statistics' flights talk to it; the targets post, so that it hears them after
// the frame's update. Its messages, and the heads of those that carry an
// argument, which the panel cuts off before reading the argument.
namespace ISpyTargetsReceiver {

inline constexpr char NAME[] = "ISpyTargetsControl";
inline constexpr char POST[] = "post:ISpyTargetsControl";

inline constexpr char SET_MODE[] = "Set mode to ";
inline constexpr char MODE_SUBMERSION[] = "submersion";
inline constexpr char MODE_DIVER[] = "diver";
inline constexpr char MODE_COLLECT[] = "collect";
inline constexpr char MODE_GOLDRUSH[] = "goldrush";
inline constexpr char ADD_TARGET[] = "Add target name ";
// "Change target#<index> name to <name>".
inline constexpr char CHANGE_TARGET[] = "Change target#";
inline constexpr char TARGET_NAME[] = " name to ";
inline constexpr char SHOW_TARGETS[] = "show targets";
inline constexpr char SORT_TARGETS[] = "Sort targets";
inline constexpr char FLASH_TARGET[] = "Flash target#";
inline constexpr char STOP_ALL_FLASHES[] = "Stop all flashes";
inline constexpr char SET_DIVER_CYCLE[] = "Set diver cycle to ";
inline constexpr char SET_DIVER_DONE[] = "Set diver done";
inline constexpr char ZERO_DIVER_COUNTER[] = "Zero diver counter";
inline constexpr char SET_REST_MONEY[] = "set rest money to ";
inline constexpr char SET_OVERALL_MONEY[] = "set overall money to ";
// "Set bonus effect pos to <x>:<y>", a point of the screen.
inline constexpr char SET_BONUS_EFFECT_POS[] = "Set bonus effect pos to ";
inline constexpr char BONUS_EFFECT_KILLED[] = "Bonus effect killed";

inline std::string SetMode(const char* mode) { return SET_MODE + std::string(mode); }
inline std::string AddTarget(const std::string& name) { return ADD_TARGET + name; }
inline std::string ChangeTarget(int index, const std::string& name)
{
    return CHANGE_TARGET + IntToString(index) + TARGET_NAME + name;
}
inline std::string FlashTarget(int index) { return FLASH_TARGET + IntToString(index); }
inline std::string SetDiverCycle(int cycle) { return SET_DIVER_CYCLE + IntToString(cycle); }
inline std::string SetRestMoney(int money) { return SET_REST_MONEY + IntToString(money); }
inline std::string SetOverallMoney(int money) { return SET_OVERALL_MONEY + IntToString(money); }
inline std::string SetBonusEffectPos(float x, float y)
{
    return SET_BONUS_EFFECT_POS + Float::ToStoredString(x) + ":" + Float::ToStoredString(y);
}

// The point of a bonus effect's position, what follows SET_BONUS_EFFECT_POS;
// false when it has no ":".
inline bool ReadBonusEffectPos(const std::string& argument, float& x, float& y)
{
    std::string::size_type colon = argument.find(':');
    if (colon == std::string::npos)
        return false;
    x = Float::Parse(argument.substr(0, colon));
    y = Float::Parse(argument.substr(colon + 1));
    return true;
}

} // namespace ISpyTargetsReceiver
