#pragma once
#include "game/core/text/Float.h"

#include <string>

// The level's seahorse container (FishContainerControl): the field asks it for
// a hint, and a found item grows its seahorse through it.
namespace FishContainerReceiver {

inline constexpr char NAME[] = "FishContainerControl";
inline constexpr char POST[] = "post:FishContainerControl";

inline constexpr char INIT_SEAHORSES[] = "init seahorses";
inline constexpr char INCREASE_ACTIVE_HINTS[] = "Increase active hints number";
// "show hint at <x>:<y> on item <id>".
inline constexpr char SHOW_HINT_AT[] = "show hint at ";
inline constexpr char ON_ITEM[] = "on item ";
// "Create seahorse "<name>" at <x>:<y>".
inline constexpr char CREATE_SEAHORSE[] = "Create seahorse ";
inline constexpr char AT[] = " at ";
// "Set seahorse "<name>" additional angle = <angle>", and so the scale.
inline constexpr char SET_SEAHORSE[] = "Set seahorse ";
inline constexpr char ADDITIONAL_ANGLE[] = " additional angle = ";
inline constexpr char ADDITIONAL_SCALE[] = " additional scale = ";

inline std::string ShowHintAt(int x, int y, const std::string& item)
{
    return SHOW_HINT_AT + std::to_string(x) + ":" + std::to_string(y) + " " + ON_ITEM + item;
}
// The seahorse's name comes in double quotes.
inline std::string CreateSeahorse(const std::string& quotedName, const std::string& point)
{
    return CREATE_SEAHORSE + quotedName + AT + point;
}
inline std::string SetSeahorseAngle(const std::string& quotedName, float angle)
{
    return SET_SEAHORSE + quotedName + ADDITIONAL_ANGLE + Float::ToStoredString(angle);
}
inline std::string SetSeahorseScale(const std::string& quotedName, float scale)
{
    return SET_SEAHORSE + quotedName + ADDITIONAL_SCALE + Float::ToStoredString(scale);
}

} // namespace FishContainerReceiver
