#pragma once
#include <string>

// "true" or "false".
std::string BoolToString(bool value);

namespace Bool {

// Exactly "true" or "false"; any other text leaves value and gives false.
bool Scan(const std::string& text, bool& value);
// Exactly "true" or "false"; any other text is reported with the text.
bool FromString(const std::string& text);
// Exactly "1" or "0"; any other text is reported with the text.
bool FromDigit(const std::string& text);

} // namespace Bool
