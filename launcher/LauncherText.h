#pragma once
#include <string>

namespace launcher {

// A copy with A to Z turned into a to z; every other byte stays, so texts in
// any 8-bit code page keep their letters.
std::string ToLowerAscii(const std::string& text);

} // namespace launcher
