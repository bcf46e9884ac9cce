#include "game/storage/xml/nodes/XmlUtil.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"

namespace XmlUtil {

void CheckName(std::string_view name)
{
    std::string_view::const_iterator i = name.begin();
    ASSERT(i != name.end());
    if (i == name.end())
        return;
    ASSERT(IsFirstNameLetter(*i));
    for (++i; i != name.end(); ++i)
        ASSERT(IsSecondNameLetter(*i));
}

char HexDigit(int value)
{
    if (value < 0 || value > 15) {
        ASSERT(false);
        return '0';
    }
    return Int::HexDigit(value);
}

std::string CharReference(char c)
{
    unsigned char byte = static_cast<unsigned char>(c);
    std::string reference = "&#x";
    reference += HexDigit(byte >> 4);
    reference += HexDigit(byte & 15);
    reference += ';';
    return reference;
}

} // namespace XmlUtil
