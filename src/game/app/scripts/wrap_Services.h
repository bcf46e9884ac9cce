#pragma once

struct lua_State;

// Script names of the program's services: messages, the controller manager
// (the global "kernel"), the sound system (the global "Sound"), resources and
// the end of the program. Called last while the bindings are registered, as it
// also sets the two global objects.
void BindServicesLua(lua_State* L);
