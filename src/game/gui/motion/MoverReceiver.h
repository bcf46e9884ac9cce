#pragma once
#include <string>

// A moving panel (CommonMovingControl and the movers built on it), named by
// its screen: told where to move ("move to in", "move to out"), and whom to
// tell what on arriving.
namespace MoverReceiver {

inline constexpr char MOVE_TO[] = "move to ";
inline constexpr char MOVE_TO_IN[] = "move to in";
inline constexpr char MOVE_TO_OUT[] = "move to out";
inline constexpr char REPORT_ARRIVAL_TO[] = "report arrival to ";
inline constexpr char SET_ARRIVAL_MESSAGE[] = "set arrival message ";

inline std::string ReportArrivalTo(const std::string& receiver) { return REPORT_ARRIVAL_TO + receiver; }
inline std::string SetArrivalMessage(const std::string& message) { return SET_ARRIVAL_MESSAGE + message; }

} // namespace MoverReceiver
