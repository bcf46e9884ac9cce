#pragma once
// CZ_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, whichever
// compiler made it: g++ says so with __SANITIZE_ADDRESS__, clang only through
// __has_feature. Code that poisons memory of its own or runs the leak check
// itself asks this, not the compiler's own macro.
#if defined(__SANITIZE_ADDRESS__)
#define CZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CZ_ADDRESS_SANITIZER 1
#endif
#endif
