/*
 * Writes ints as decimal or hexadecimal text and scans decimal text back, refusing numbers outside
 * the range of int.
 */
#include "game/core/text/Int.h"

#include <sstream>

std::string IntToString(int value)
{
    if (-9 <= value && value <= -1)
        return std::string("-") + static_cast<char>('0' - value);
    if (0 <= value && value <= 9)
        return std::string(1, static_cast<char>('0' + value));
    // Division and remainder both truncate toward zero, so the sign stays with the quotient: -123
    // gives "-12" and then '3'.
    int lastDigit = value % 10;
    return IntToString(value / 10) + static_cast<char>('0' + (lastDigit < 0 ? -lastDigit : lastDigit));
}

std::string IntToStringViaStream(int value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

namespace Int {

char HexDigit(int value)
{
    if (0 <= value && value <= 9)
        return static_cast<char>('0' + value);
    if (10 <= value && value <= 15)
        return static_cast<char>('A' + value - 10);
    ASSERT(false);
    return '0';
}

std::string ToHex(std::uint32_t value)
{
    std::string text(8, '0');
    // Filled from the right, because the lowest four bits come off first: 0x1F gives "0000001F".
    for (int position = 7; position >= 0; --position) {
        text[position] = HexDigit(static_cast<int>(value & 0xF));
        value >>= 4;
    }
    return text;
}

bool Scan(const std::string& text, int& value)
{
    std::size_t at = 0;
    // The range from '\t' to '\r' also takes in line feed, vertical tab and form feed.
    while (at < text.size() && (text[at] == ' ' || ('\t' <= text[at] && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';

    // Accumulated in 64 bits and checked after every digit, so a long number
    // is refused instead of wrapping.
    const long long limit = negative ? -static_cast<long long>(MIN_VALUE) : MAX_VALUE;
    long long magnitude = 0;
    std::size_t digits = 0;
    for (; at < text.size() && '0' <= text[at] && text[at] <= '9'; ++at, ++digits) {
        // The magnitude never passes 2147483648 before this step, so ten times it still fits 64
        // bits. "-2147483648" is accepted, "2147483648" is refused.
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit)
            return false;
    }
    if (digits == 0)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace Int
