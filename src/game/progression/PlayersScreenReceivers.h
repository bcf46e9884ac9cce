#pragma once

// The players screen's parts, named by its data, which the players dispatcher
// fills and moves, and the game's Lua function it tells of a new player.
namespace PlayersScreenReceivers {

inline constexpr char DISPATCHER_NAME[] = "Players dispatcher";
inline constexpr char LISTBOX_NAME[] = "Players listbox";
inline constexpr char LIST_MOVER_NAME[] = "Players list mover";
inline constexpr char NAME_MOVER_NAME[] = "Player name mover";
inline constexpr char MODAL_DIALOG_NAME[] = "Players modal dialog";
inline constexpr char NAME_EDIT_HOLDER_NAME[] = "Player name edit holder";
inline constexpr char NAME_EDIT_NAME[] = "Player name edit";
inline constexpr char EDIT_NAME_GLASS_NAME[] = "Edit name glass";
inline constexpr char SCREEN_NAME[] = "Screen";
inline constexpr char GAME_SCRIPT_LUA_NAME[] = "lua:GameFunc";

} // namespace PlayersScreenReceivers
