/*
 * Reads the string in one pass, one attribute per turn of the loop, into a map ordered by name.
 * The first broken rule is reported and ends the parse, and the attributes completed before it are
 * returned.
 */
#include "game/gui/text/TextAttributes.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlUtil.h"

namespace {

// A broken rule of the attribute string: reported with the string and the file.
bool TextAttributesCheck(bool condition, const char* expression, const std::string& attributes)
{
    // The condition is handed back so that the parser also stops by itself if the report returns.
    ASSERT_TEXT(condition, std::string(expression) + " (attributes \"" + attributes + "\")");
    return condition;
}

} // namespace

std::map<std::string, std::string> ParseAttributes(const std::string& attributes)
{
    std::map<std::string, std::string> map;
    std::string::const_iterator i = attributes.begin();
    const std::string::const_iterator end = attributes.end();
    while (i != end) {
        // An empty string never gets here and gives an empty map. A blank at the very end passes
        // this test and fails the next one, since a name must follow.
        if (!TextAttributesCheck(*i == ' ', "*i == ' '", attributes))
            return map;
        ++i;
        if (!TextAttributesCheck(i != end, "i != attributes.end()", attributes) ||
            !TextAttributesCheck(XmlUtil::IsFirstNameLetter(*i), "XmlUtil::IsFirstNameLetter(*i)", attributes))
            return map;
        std::string::const_iterator nameStart = i;
        while (i != end && XmlUtil::IsSecondNameLetter(*i))
            ++i;
        std::string attributeName(nameStart, i);
        if (!TextAttributesCheck(i != end, "i != attributes.end()", attributes) ||
            !TextAttributesCheck(*i == '=', "*i == '='", attributes))
            return map;
        ++i;
        if (!TextAttributesCheck(i != end, "i != attributes.end()", attributes))
            return map;
        char quote = *i;
        if (!TextAttributesCheck(quote == '\'' || quote == '"', "quote == '\\'' || quote == '\"'", attributes))
            return map;
        ++i;
        std::string::const_iterator valueStart = i;
        // Only the quote that opened the value closes it, so the other kind may stand inside, as
        // in "it's".
        while (i != end && *i != quote)
            ++i;
        if (!TextAttributesCheck(i != end, "i != attributes.end()", attributes))
            return map;
        std::string value(valueStart, i);
        ++i;
        // A repeated name ends the parse with its first value kept.
        if (!TextAttributesCheck(map.find(attributeName) == map.end(), "map.find(attributeName) == map.end()",
                                 attributes))
            return map;
        map[attributeName] = value;
    }
    return map;
}
