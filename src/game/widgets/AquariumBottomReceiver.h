#pragma once
#include "game/core/text/Float.h"

#include <cstdio>
#include <string>

// The tank's floor (ZOrderControl under the name "Aquarium bottom"): the
// shop, the basket, the plants and the fish tell it what to add, take away
// and show. It sits below the tank because the basket, a widget, talks to it.
// Its messages, and the heads of those that carry an argument.
namespace AquariumBottomReceiver {

inline constexpr char NAME[] = "Aquarium bottom";

// "add <id>" and "sub <id>": a fish or an item of the shop comes or goes.
inline constexpr char ADD[] = "add ";
inline constexpr char SUB[] = "sub ";
inline constexpr char REMOVE_CHOSEN[] = "remove the chosen one";
inline constexpr char RESTORE_CHOSEN[] = "restore the chosen one";
// "comfort <x>,<y>": the fish near the point show hearts.
inline constexpr char COMFORT[] = "comfort ";
// "action <x>,<y>,<depth>": the fish near a plant's point swim away.
inline constexpr char ACTION[] = "action ";
// "recount <store name>": the fish counts are written into that store entry.
inline constexpr char RECOUNT[] = "recount ";
// "count decorations <store name>": the counts of the decorations standing
// on the floor, by their shop ids, are written into that store entry.
inline constexpr char COUNT_DECORATIONS[] = "count decorations ";
// "shop get from <store name>" and "shop set in <store name>": the shop's
// state is read from or written to that store entry.
inline constexpr char SHOP[] = "shop ";
inline constexpr char GET_FROM[] = "get from ";
inline constexpr char SET_IN[] = "set in ";
inline constexpr char CLEAR_REMINDER[] = "clear reminder";
inline constexpr char BASKET_OUT[] = "basket out";
inline constexpr char GET_PILL[] = "get pill";
// The query for the icon of the floor item in the hand.
inline constexpr char ICON_TEXTURE_ID[] = "iconTextureId";

inline std::string Add(const std::string& id) { return ADD + id; }
inline std::string Sub(const std::string& id) { return SUB + id; }
inline std::string Comfort(int x, int y) { return COMFORT + std::to_string(x) + "," + std::to_string(y); }
// A new fish gladdens the fish near this point of the tank.
inline constexpr int FISH_JOY_X = 400;
inline constexpr int FISH_JOY_Y = 597;
inline std::string FishJoy() { return Comfort(FISH_JOY_X, FISH_JOY_Y); }
inline std::string Action(int x, int y, float depth)
{
    return ACTION + std::to_string(x) + "," + std::to_string(y) + "," + Float::ToStoredString(depth);
}
inline std::string Recount(const std::string& storeName) { return RECOUNT + storeName; }
inline std::string CountDecorations(const std::string& storeName) { return COUNT_DECORATIONS + storeName; }
inline std::string ShopGetFrom(const std::string& storeName) { return SHOP + (GET_FROM + storeName); }
inline std::string ShopSetIn(const std::string& storeName) { return SHOP + (SET_IN + storeName); }

// The point of a "comfort" message, what follows COMFORT: the integer before
// the first comma and the one after it; unreadable parts read as 0.
inline void ReadComfort(const std::string& point, int& x, int& y)
{
    x = 0;
    y = 0;
    std::size_t comma = point.find(',');
    std::sscanf(point.substr(0, comma).c_str(), "%d", &x);
    if (comma != std::string::npos)
        std::sscanf(point.substr(comma + 1).c_str(), "%d", &y);
}

// The point and depth of an "action" message, what follows ACTION;
// unreadable parts read as 0.
inline void ReadAction(const std::string& point, int& x, int& y, float& depth)
{
    x = 0;
    y = 0;
    depth = 0;
    std::size_t first = point.find(',');
    std::size_t second = first == std::string::npos ? std::string::npos : point.find(',', first + 1);
    std::sscanf(point.substr(0, first).c_str(), "%d", &x);
    if (first != std::string::npos)
        std::sscanf(point.substr(first + 1, second - first - 1).c_str(), "%d", &y);
    if (second != std::string::npos)
        std::sscanf(point.substr(second + 1).c_str(), "%f", &depth);
}

} // namespace AquariumBottomReceiver
