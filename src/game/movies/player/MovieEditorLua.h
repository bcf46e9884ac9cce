#pragma once

struct lua_State;

// A script state of its own for a movie player: the base, coroutine, string and
// math libraries and the classes "Object" (an object's per-update record) and
// "Movie" (the player). Null when there is no memory for it.
void OpenMovieLuaState(lua_State*& L);
