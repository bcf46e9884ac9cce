#pragma once
#include <string>

class PreparedTemplate;

// The argument of a "defineText " message, "[name] value": fills the text
// parameter [name] of a template filled when it is built with everything
// after the one blank that follows the closing bracket, brackets and all. A
// text of any other shape is a failed check.
void DefineTextMessage(PreparedTemplate& where, const std::string& text);
