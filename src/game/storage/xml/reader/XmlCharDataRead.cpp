/*
 * Measures a run of plain text by moving the cursor over it, without copying a byte.
 */
#include "game/storage/xml/reader/XmlCharDataRead.h"

#include "game/storage/xml/reader/XmlInText.h"

std::size_t XmlCharDataRead::Read(XmlInText& in, char stop)
{
    std::size_t begin = in.GetPosition();
    for (;;) {
        char c = in.GetCurrent();
        // END fails IsChar, so the loop also stops at the end of the text.
        if (!in.IsChar() || c == '<' || c == '&' || c == stop)
            break;
        in.Advance();
    }
    std::size_t length = in.GetPosition() - begin;
    if (length == 0)
        in.Fail("Assertion failed", "_value.length() > 0", __FILE__, __LINE__);
    return length;
}
