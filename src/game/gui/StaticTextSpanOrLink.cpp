/*
 * Checks that a span's text is not empty and has no control characters.
 */
#include "game/gui/StaticTextSpanOrLink.h"

#include "game/core/Assert.h"
#include "game/gui/SourceFileScope.h"

namespace {

const unsigned char FIRST_PRINTABLE = 32;

} // namespace

StaticTextSpanOrLink::StaticTextSpanOrLink(const std::string& text)
{
    ASSERT_TEXT(!text.empty(), SourceFileScope::InFile("text != \"\""));
    // Unsigned, so bytes from 128 up pass even where char is signed.
    for (char c : text)
        ASSERT_TEXT(static_cast<unsigned char>(c) >= FIRST_PRINTABLE,
                    SourceFileScope::InFile("c >= 32 (text \"" + text + "\")"));
}
