#pragma once
#include <string>

// How a kind of fish answers the player's mouse, from its template's
// "mouseAction" attribute.
enum class FishReaction {
    NONE = 0,
    // Flees when the cursor moves over it.
    RUN_AWAY = 1,
    // Flees fast when clicked.
    RUN_AWAY_ON_CLICK = 2,
    // Comes to a click elsewhere in the tank.
    LOVE = 3,
    // Comes to look at a cursor that has stayed still for a while.
    LOOK = 4,
};

inline FishReaction ParseFishReaction(const std::string& text)
{
    if (text == "run_away")
        return FishReaction::RUN_AWAY;
    if (text == "run_away_on_click")
        return FishReaction::RUN_AWAY_ON_CLICK;
    if (text == "love")
        return FishReaction::LOVE;
    if (text == "look")
        return FishReaction::LOOK;
    return FishReaction::NONE;
}
