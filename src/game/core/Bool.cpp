/*
 * Converts booleans to text and back by exact comparison; text that matches neither form, such as
 * "True", reports a failure before false is returned.
 */
#include "game/core/Bool.h"

#include "game/core/Assert.h"

std::string BoolToString(bool value) { return value ? "true" : "false"; }

namespace Bool {

bool FromString(const std::string& text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    ASSERT(false);
    return false;
}

bool FromDigit(const std::string& text)
{
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    ASSERT(false);
    return false;
}

} // namespace Bool
