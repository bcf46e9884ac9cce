#pragma once
#include <cstddef>

struct lua_State;

// The most memory one Lua state may hold. The screensaver's and the game's
// scripts hold a few megabytes at most; a script that goes on taking memory
// fails at this bound with Lua's "not enough memory" instead of taking the
// machine's.
constexpr std::size_t LUA_MEMORY_BOUND = std::size_t(128) << 20;

// A new Lua state whose userdata contents lie on the 16-byte alignment that
// luabind's objects are declared with; null when there is no memory for it.
// Its memory is held under memoryBound. A script that runs on while a stop
// signal waits unanswered (StopRequest.h) fails with an error, so that the
// program can end through its normal exit even inside a script that never
// ends.
lua_State* NewLuaState(std::size_t memoryBound = LUA_MEMORY_BOUND);
// Closes a state made by NewLuaState, with its accounts.
void CloseLuaState(lua_State* L);
// Whether an allocation of the state was refused for its bound since the last
// call: Lua then says only "not enough memory".
bool TakeMemoryBoundPassed(lua_State* L);
// Whether a script was ended for a stop request since the last call: no fault
// of the script's, so the caller logs it and goes on to the end.
bool TakeScriptStopped();
