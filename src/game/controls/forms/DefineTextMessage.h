#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>

class PreparedTemplate;
class XmlElement;

// The argument of a "defineText " message, "[name] value": fills the text
// parameter [name] of the prepared template with everything after the one
// blank that follows the closing bracket. A text of any other shape is a
// failed check.
void DefineTextMessage(ObjectWeakPointer<XmlElement> where, const std::string& text);
// The same for a template filled when it is built, which takes the value as
// it stands, brackets and all.
void DefineTextMessage(PreparedTemplate& where, const std::string& text);
