// These tests open GL contexts, and Mesa's driver leaks at exit from libraries
// it has already unloaded, which no suppression can name: the leak check stays
// off for this test program whatever its environment says.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
