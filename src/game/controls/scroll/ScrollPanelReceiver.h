#pragma once
#include <string>

// The scroll panel (CommonScrollPanelControl), its two buttons and their
// dispatcher: the list box moves the panel, the buttons press it, and the
// panel tells the buttons (or the dispatcher, which shows and hides them)
// whether it stands at an end. The buttons and the dispatcher are named after
// the panel.
namespace ScrollPanelReceiver {

inline constexpr char MIN_BUTTON_SUFFIX[] = " min button";
inline constexpr char MAX_BUTTON_SUFFIX[] = " max button";
inline constexpr char DISPATCHER_SUFFIX[] = " button dispatcher";

// To the panel: a button pressed or let go; its position asked for and set.
inline constexpr char MIN_PRESSED[] = "min pressed";
inline constexpr char MIN_NOT_PRESSED[] = "min not pressed";
inline constexpr char MAX_PRESSED[] = "max pressed";
inline constexpr char MAX_NOT_PRESSED[] = "max not pressed";
inline constexpr char GET_Y[] = "get Y";
inline constexpr char SET_Y[] = "set Y ";

// To the buttons: whether the panel stands at its smallest or largest position.
inline constexpr char POSITION_MINIMAL[] = "position minimal";
inline constexpr char POSITION_NOT_MINIMAL[] = "position not minimal";
inline constexpr char POSITION_MAXIMAL[] = "position maximal";
inline constexpr char POSITION_NOT_MAXIMAL[] = "position not maximal";

// To the dispatcher: both at once.
inline constexpr char POS_MIN_MAX[] = "pos min, max";
inline constexpr char POS_MIN_NOT_MAX[] = "pos min, not max";
inline constexpr char POS_NOT_MIN_MAX[] = "pos not min, max";
inline constexpr char POS_NOT_MIN_NOT_MAX[] = "pos not min, not max";

inline std::string SetY(int y) { return SET_Y + std::to_string(y); }
inline const char* Position(bool isMin, bool isMax)
{
    return isMin ? (isMax ? POS_MIN_MAX : POS_MIN_NOT_MAX) : (isMax ? POS_NOT_MIN_MAX : POS_NOT_MIN_NOT_MAX);
}

} // namespace ScrollPanelReceiver
