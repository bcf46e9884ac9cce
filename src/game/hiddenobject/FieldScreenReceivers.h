#pragma once

// The controls of the level screen that the level's data names and the field
// drives: the hint button, the hint window and its holder, and the welcome
// panel with its clock. The data calls the hint window's holder, the hints'
// tutorial step and the hints' font alike, "ispy_hints".
namespace FieldScreenReceivers {

inline constexpr char POST_HINT_BUTTON[] = "post:GameFieldHintButton";
inline constexpr char HINT_BUTTON_NAME[] = "GameFieldHintButton";
inline constexpr char HINTS_NAME[] = "ispy_hints";
inline constexpr char HINT_WINDOW_NAME[] = "ISpyHint";
inline constexpr char WELCOME_DIALOG_NAME[] = "Welcome ispy modal dialog";
inline constexpr char INFO_PANEL_CLOCK_NAME[] = "info panel clock";

} // namespace FieldScreenReceivers
