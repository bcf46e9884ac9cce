#pragma once

// The global switch of the test players' log: the screens note what the
// player does only while it is on.
namespace BetaLogKey {

inline constexpr char BETA_LOG[] = "betaLog";

} // namespace BetaLogKey
