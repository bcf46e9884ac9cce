#pragma once

// A help client that scripts can silence (MRContextHelpClientControl), named
// by its screen.
namespace ContextHelpReceiver {

inline constexpr char HIDE_HELP[] = "hide help";

} // namespace ContextHelpReceiver
