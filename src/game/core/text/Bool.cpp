/*
 * Turns bools into their texts and back: FromString puts an error report on top of the silent
 * Scan, while FromDigit does its own matching.
 */
#include "game/core/text/Bool.h"

#include "game/core/failure/Assert.h"

std::string BoolToString(bool value) { return value ? "true" : "false"; }

namespace Bool {

bool Scan(const std::string& text, bool& value)
{
    if (text == "true" || text == "false") {
        value = text == "true";
        return true;
    }
    return false;
}

bool FromString(const std::string& text)
{
    // Scan leaves value alone when it fails, so this false is the answer if the report returns.
    bool value = false;
    if (!Scan(text, value))
        REPORT_ERROR("the value \"" + text + "\" is not a bool; expected true or false\ncheck: false");
    return value;
}

bool FromDigit(const std::string& text)
{
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    REPORT_ERROR("the value \"" + text + "\" is not a bool; expected 1 or 0\ncheck: false");
    return false;
}

} // namespace Bool
