#pragma once
#include "game/core/failure/Assert.h"

#include <string>

namespace utils {

constexpr unsigned char _1000_0000 = 0x80;
constexpr unsigned char _1100_0000 = 0xC0;
constexpr unsigned char _1110_0000 = 0xE0;
constexpr unsigned char _1111_0000 = 0xF0;
constexpr unsigned char _1111_1000 = 0xF8;

// Decodes the UTF-8 character that starts at byte i of s and moves i past it.
// Sequences of one to four bytes are taken as they come: overlong forms,
// surrogates and values above the Unicode range are not refused.
inline unsigned Utf8_ReadChar(const std::string& s, unsigned& i)
{
    ASSERT(i < s.length());
    if (!(i < s.length()))
        return 0;
    unsigned char ch = static_cast<unsigned char>(s[i++]);

    unsigned value;
    int following;
    if ((ch & _1000_0000) == 0) {
        value = ch & 0x7F;
        following = 0;
    } else if ((ch & _1110_0000) == _1100_0000) {
        value = ch & 0x1F;
        following = 1;
    } else if ((ch & _1111_0000) == _1110_0000) {
        value = ch & 0x0F;
        following = 2;
    } else if ((ch & _1111_1000) == _1111_0000) {
        value = ch & 0x07;
        following = 3;
    } else {
        REPORT_ERROR("unknown UTF8 prefix");
        return 0;
    }

    for (; following > 0; --following) {
        ASSERT(i < s.length());
        if (!(i < s.length()))
            return 0;
        ch = static_cast<unsigned char>(s[i++]);
        ASSERT((ch & _1100_0000) == _1000_0000);
        if ((ch & _1100_0000) != _1000_0000)
            return 0;
        value = (value << 6) | (ch & 0x3F);
    }
    return value;
}

// Character counts and offsets of UTF-8 texts; byte positions stay inside.
// The number of characters of s.
unsigned Utf8_StringLength(const std::string& s);
// count characters from character off; the rest of s when that reaches past
// its end. off must lie inside s unless count is 0.
std::string Utf8_Substr(const std::string& s, unsigned off, unsigned count);
// s without count characters from character off (to the end when they reach
// past it). off must lie inside s unless count is 0.
std::string Utf8_Erase(const std::string& s, unsigned off, unsigned count);
// s with what inserted before character off; off may be the length (append).
std::string Utf8_Insert(const std::string& s, unsigned off, const std::string& what);
// The one to four bytes of a Unicode character (up to U+10FFFF).
std::string Utf8_FromCodePoint(unsigned codePoint);
// The length of the well-formed UTF-8 sequence of a character above 127 that
// starts at byte i of text (2 to 4), or 0 where none does: overlong forms,
// surrogates and values past U+10FFFF are not well-formed.
std::size_t Utf8_SequenceLength(const std::string& text, std::size_t i);
// The text as a report shows it to a person: well-formed UTF-8 as it is, every
// other byte (a control byte, a byte of another code page, a sequence cut
// short) as "\xE9", which a reader can tell from any letter. A line end
// shows as "\n".
std::string Utf8_Shown(const std::string& text);

} // namespace utils

// A text in a Windows code page as UTF-8; empty when the page is unknown or
// the text has no characters in it.
std::string ConvertToUtf8(const std::string& text, int codePage);
