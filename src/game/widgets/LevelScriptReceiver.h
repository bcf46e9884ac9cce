#pragma once

// The level's Lua function: the loading screen starts the level through it and
// the field leaves through it. Both sides stand above the widgets, beside each
// other.
namespace LevelScriptReceiver {

inline constexpr char LUA_NAME[] = "lua:ISpyFunc";
inline constexpr char POST_LUA_NAME[] = "post:lua:ISpyFunc";

inline constexpr char EXIT[] = "Exit";

} // namespace LevelScriptReceiver
