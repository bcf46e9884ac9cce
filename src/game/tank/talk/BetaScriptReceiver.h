#pragma once

// The test players' log's Lua function: told to commit what the log holds.
namespace BetaScriptReceiver {

inline constexpr char POST_LUA_NAME[] = "post:lua:BetaFunc";

inline constexpr char COMMIT[] = "Commit";

} // namespace BetaScriptReceiver
