#pragma once
#include <string>

// The line with every "#name#" replaced by the active player's string
// variable of that name. One pass from left to right: a substituted value is
// never searched again, so a value holding '#' stays as it is, and a '#'
// without a partner (or "##", which names nothing) is kept as text.
std::string SubstitutePlayerStrings(const std::string& line);
