#pragma once
#include <string>

// "true" or "false".
std::string BoolToString(bool value);

namespace Bool {

// Exactly "true" or "false"; any other text fails.
bool FromString(const std::string& text);
// Exactly "1" or "0"; any other text fails.
bool FromDigit(const std::string& text);

} // namespace Bool
