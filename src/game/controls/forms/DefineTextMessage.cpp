/*
 * Cuts a message into a bracketed name and a value and passes both to the template's DefineText. A
 * text that does not split defines nothing.
 */
#include "game/controls/forms/DefineTextMessage.h"

#include "game/core/failure/Assert.h"
#include "game/gui/templates/PreparedTemplate.h"

namespace {

// Splits "[name] value" at the first closing bracket: the value may hold
// brackets of its own.
bool SplitDefinition(const std::string& text, std::string& what, std::string& value)
{
    std::string::size_type openPos = text.find('[');
    std::string::size_type closePos = text.find(']');
    // Searching from the bracket on skips blanks inside the name: in "[a b] c" the bracket is at 4
    // and the blank found at 5.
    std::string::size_type spacePos = text.find(' ', closePos == std::string::npos ? 0 : closePos);
    ASSERT(openPos == 0);
    ASSERT(closePos != std::string::npos);
    ASSERT(openPos + 1 < closePos);
    ASSERT(spacePos == closePos + 1);
    if (openPos != 0 || closePos == std::string::npos || spacePos != closePos + 1)
        return false;
    // The name keeps its brackets: "[who] Bob" gives "[who]" and "Bob".
    what = text.substr(0, closePos + 1);
    value = text.substr(spacePos + 1);
    return true;
}

} // namespace

void DefineTextMessage(PreparedTemplate& where, const std::string& text)
{
    std::string what, value;
    if (SplitDefinition(text, what, value))
        where.DefineText(what, value);
}
