/*
 * Parses a colour from text, starting from the opaque white of the default constructor, so the
 * form without alpha digits keeps alpha 255.
 */
#include "game/core/geometry/Color.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"

namespace {

std::uint8_t HexPair(const std::string& value, std::size_t at)
{
    return static_cast<std::uint8_t>(Int::ParseHex(value.substr(at, 2)));
}

} // namespace

Color::Color(const std::string& value) : Color()
{
    if (value.length() == 7 || value.length() == 9) {
        ASSERT(value[0] == '#');
        // Each channel takes two digits, at 1, 3 and 5 after the '#': "#FF8000" gives red 255,
        // green 128, blue 0.
        red = HexPair(value, 1);
        green = HexPair(value, 3);
        blue = HexPair(value, 5);
        if (value.length() == 9)
            alpha = HexPair(value, 7);
    } else {
        ASSERT_TEXT(false, "the colour \"" + value + "\" is neither \"#RRGGBB\" nor \"#RRGGBBAA\"");
    }
}
