#pragma once
#include <string>

// The shop tutorial (TutorialControl, "Tutorial") and the steps of it that the
// shop and the tank wait for. The steps are counted in the store's "Current
// tutorial messages"; the numbers are those of the steps file the data gives.
// It sits among the widgets because the tank, below the tutorial, talks to it
// and the shop's tips ask whether the player is in it.
namespace TutorialReceiver {

inline constexpr char NAME[] = "Tutorial";

// Whether the player is in the tutorial, and the step they are at.
inline constexpr char IN_TUTORIAL_KEY[] = "inTutorial";
inline constexpr char STEP_KEY[] = "Current tutorial messages";

inline constexpr char NEXT[] = "next";
inline constexpr char NEXT_DELAYED[] = "next delayed";
inline constexpr char SHOW_DELAYED[] = "show delayed";
inline constexpr char CHANGE_ARROW[] = "change arrow";
inline constexpr char REPEAT_FROM[] = "repeat from ";
inline std::string RepeatFrom(int step) { return REPEAT_FROM + std::to_string(step); }

// The steps that wait for the shop's fish tab and its beauty tab.
inline constexpr int FISH_TAB_STEP = 1;
inline constexpr int BEAUTY_TAB_STEP = 8;
// The step that waits for a bought thing to be dragged into the tank.
inline constexpr int DRAG_IN_STEP = 2;
// The step in which the player takes a decoration from the shop, and the one
// in which it is placed; a placing that fails goes back to the taking.
inline constexpr int TAKE_ITEM_STEP = 9;
inline constexpr int PLACE_ITEM_STEP = 10;

} // namespace TutorialReceiver
