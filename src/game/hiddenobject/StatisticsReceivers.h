#pragma once

// The statistics screen: its drawing control (StatisticsControl), which its
// inner and outer markers ask to draw, and the controls the screen's data
// names, which the statistics fill and show.
namespace StatisticsReceivers {

inline constexpr char STATISTICS_NAME[] = "StatisticsControl";
inline constexpr char DIALOG_NAME[] = "Statistics modal dialog";
inline constexpr char PULSATOR_NAME[] = "Statistics pulsator";
inline constexpr char OK_HOLDER_NAME[] = "StatOkHolder";
inline constexpr char OK_BUTTON_BG_NAME[] = "StatOkButtonBg";
inline constexpr char OK_BUTTON_NAME[] = "StatOkButton";
inline constexpr char TARGETS_HOLDER_NAME[] = "targets holder";
inline constexpr char CLOCK_HOLDER_NAME[] = "Clock holder";
inline constexpr char HINTS_TITLE_HOLDER_NAME[] = "Hints title holder";
inline constexpr char MONEY_HOLDER_NAME[] = "Money holder";
inline constexpr char MONEY_PANEL_HOLDER_NAME[] = "Money panel holder";

inline constexpr char INIT[] = "Init";
inline constexpr char DRAW_INNER[] = "DrawInner";
inline constexpr char DRAW_OUTER[] = "DrawOuter";

} // namespace StatisticsReceivers
