#pragma once
#include <string>

namespace utils {

// Splits a "name = value" line. The name is the first run of letters, digits
// and underscores; the value starts after the first "=" that follows it, past
// blanks and further "=", and runs to the end of the line. False when the line
// has no name, no "=" after it or no value.
bool ReadNvp(const std::string& line, std::string& name, std::string& value);

} // namespace utils
