#pragma once
#include "game/core/failure/Assert.h"

#include <cstdint>
#include <string>

// Decimal text of an int: "-" before negative values, no leading zeros, no plus sign.
// Negative values are never negated, so the smallest int converts like any other.
std::string IntToString(int value);
// The same text, made through a string stream.
std::string IntToStringViaStream(int value);

namespace Int {

constexpr int MIN_VALUE = -2147483647 - 1;
constexpr int MAX_VALUE = 2147483647;

// 0..9 give '0'..'9', 10..15 give 'A'..'F'.
char HexDigit(int value);
// Exactly eight upper-case hexadecimal digits, most significant first.
std::string ToHex(std::uint32_t value);

// Reads a leading decimal int the way "%d" does (leading white space, an optional
// sign, the digits up to the first other byte). False when there is no digit or the
// number does not fit an int; value is then left as it was.
bool Scan(const std::string& text, int& value);

// Octal number fields of tar headers. A space counts as the digit 0 wherever it
// stands; an empty text is 0. Negative values accumulate downward, so the smallest
// int is reachable and nothing overflows.
inline int ParseOctal(std::string image)
{
    std::string::const_iterator i = image.begin();
    if (i == image.end())
        return 0;

    bool negative = *i == '-';
    if (negative) {
        ++i;
        ASSERT(i != image.end());
        if (i == image.end())
            return 0;
    }

    int value = 0;
    bool first = true;
    for (; i != image.end(); ++i) {
        ASSERT(('0' <= *i && *i <= '7') || ' ' == *i);
        if (!(('0' <= *i && *i <= '7') || ' ' == *i))
            return value;
        int d = *i == ' ' ? 0 : *i - '0';
        if (first) {
            value = negative ? -d : d;
            first = false;
        } else if (negative) {
            ASSERT(value >= (MIN_VALUE + d) / 8);
            if (!(value >= (MIN_VALUE + d) / 8))
                return value;
            value = value * 8 - d;
        } else {
            ASSERT(value <= (MAX_VALUE - d) / 8);
            if (!(value <= (MAX_VALUE - d) / 8))
                return value;
            value = value * 8 + d;
        }
    }
    return value;
}

// Hexadecimal digits of either case, at most eight significant ones.
inline std::uint32_t ParseHex(std::string image)
{
    std::string::const_iterator i = image.begin();
    ASSERT(i != image.end());

    std::uint32_t value = 0;
    for (; i != image.end(); ++i) {
        ASSERT((value & 0xF0000000) == 0);
        if ((value & 0xF0000000) != 0)
            return value;

        std::uint32_t digit;
        if ('0' <= *i && *i <= '9')
            digit = *i - '0';
        else if ('a' <= *i && *i <= 'f')
            digit = *i - 'a' + 10;
        else if ('A' <= *i && *i <= 'F')
            digit = *i - 'A' + 10;
        else {
            ASSERT_TEXT(false, "the hexadecimal number \"" + image + "\" holds '" + std::string(1, *i) +
                                   "', which is no hexadecimal digit");
            return value;
        }
        value = (value << 4) | digit;
    }
    return value;
}

} // namespace Int
