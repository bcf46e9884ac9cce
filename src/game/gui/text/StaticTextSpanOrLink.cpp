/*
 * Checks the text of every run as it is constructed.
 */
#include "game/gui/text/StaticTextSpanOrLink.h"

#include "game/core/failure/Assert.h"

namespace {

const unsigned char FIRST_PRINTABLE = 32;

} // namespace

StaticTextSpanOrLink::StaticTextSpanOrLink(const std::string& text)
{
    ASSERT_TEXT(!text.empty(), "text != \"\"");
    // Where char is signed, UTF-8 bytes above 127 would compare as negative without the cast.
    for (char c : text)
        ASSERT_TEXT(static_cast<unsigned char>(c) >= FIRST_PRINTABLE, "c >= 32 (text \"" + text + "\")");
}
