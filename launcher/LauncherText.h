#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace launcher {

// A copy with A to Z turned into a to z; every other byte stays, so texts in
// any 8-bit code page keep their letters.
std::string ToLowerAscii(const std::string& text);

// The names for a person, with ", " between them: the first atMost, and how
// many more there are.
std::string NamesListed(const std::vector<std::string>& names, std::size_t atMost);

} // namespace launcher
