/*
 * Edits UTF-8 text by character instead of by byte, makes arbitrary bytes presentable and converts
 * code page text to UTF-8. The editing functions walk the string from its start with
 * Utf8_ReadChar, so each call takes time in proportion to the text. Utf8_Shown relies on the
 * stricter Utf8_SequenceLength instead, which rejects malformed bytes without reporting them.
 */
#include "game/core/text/utils.hpp"

#include "platform/win32/files/CodePages.h"

namespace utils {

namespace {

// The byte position of character off; s.length() for off equal to the length.
unsigned BytePosition(const std::string& s, unsigned off)
{
    // For the bytes 61 C3 A9 62, character 2 starts at byte 3, since character 1 takes two bytes.
    unsigned i = 0;
    for (unsigned character = 0; character < off && i < s.length(); ++character)
        Utf8_ReadChar(s, i);
    return i;
}

} // namespace

std::size_t Utf8_SequenceLength(const std::string& text, std::size_t i)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // These bounds apply to the second byte only; later bytes may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a sequence, so
    // they all end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        // A second byte above 0x8F would put the character past U+10FFFF.
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(text[i + k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

std::string Utf8_Shown(const std::string& text)
{
    constexpr unsigned char FIRST_PRINTABLE = 0x20;
    constexpr unsigned char DELETE = 0x7F;
    constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= FIRST_PRINTABLE && c < DELETE) {
            shown += text[i++];
            continue;
        }
        // DELETE itself gets length 0 here and is shown as "\x7F".
        std::size_t length = c > DELETE ? Utf8_SequenceLength(text, i) : 0;
        if (length > 0) {
            shown.append(text, i, length);
            i += length;
            continue;
        }
        if (c == '\n') {
            shown += "\\n";
        } else {
            shown += "\\x";
            shown += HEX_DIGITS[c >> 4];
            shown += HEX_DIGITS[c & 0xF];
        }
        // Only one byte is passed, so the rest of a broken sequence is examined afresh: E2 82 41
        // shows as "\xE2\x82A".
        ++i;
    }
    return shown;
}

unsigned Utf8_StringLength(const std::string& s)
{
    unsigned length = 0;
    for (unsigned i = 0; i < s.length(); ++length)
        Utf8_ReadChar(s, i);
    return length;
}

std::string Utf8_Substr(const std::string& s, unsigned off, unsigned count)
{
    // Answered before the offset check, so a count of 0 is accepted with any off, even on an empty
    // text.
    if (count == 0)
        return std::string();
    unsigned strLen = Utf8_StringLength(s);
    ASSERT(off < strLen);
    if (!(off < strLen))
        return std::string();
    // Both ends fall on character starts, so no sequence is split: in 61 C3 A9 62, off 1 and count
    // 1 give bytes 1 to 3, end excluded.
    unsigned begin = BytePosition(s, off);
    unsigned end = begin;
    for (unsigned taken = 0; taken < count && end < s.length(); ++taken)
        Utf8_ReadChar(s, end);
    return s.substr(begin, end - begin);
}

std::string Utf8_Erase(const std::string& s, unsigned off, unsigned count)
{
    if (count == 0)
        return s;
    unsigned strLen = Utf8_StringLength(s);
    ASSERT(off < strLen);
    if (!(off < strLen))
        return s;
    unsigned begin = BytePosition(s, off);
    unsigned end = begin;
    for (unsigned erased = 0; erased < count && end < s.length(); ++erased)
        Utf8_ReadChar(s, end);
    std::string result = s;
    result.erase(begin, end - begin);
    return result;
}

std::string Utf8_Insert(const std::string& s, unsigned off, const std::string& what)
{
    unsigned strLen = Utf8_StringLength(s);
    // Unlike in Utf8_Substr and Utf8_Erase, off may equal the length; BytePosition then gives
    // s.length() and the insert appends.
    ASSERT(off <= strLen);
    if (!(off <= strLen))
        return s;
    std::string result = s;
    result.insert(BytePosition(s, off), what);
    return result;
}

std::string Utf8_FromCodePoint(unsigned codePoint)
{
    ASSERT(codePoint <= 0x10FFFF);
    std::string bytes;
    // Each following byte carries six bits under the mark 0x80, and the lead byte holds what
    // remains: U+20AC becomes E2 82 AC.
    if (codePoint < 0x80) {
        bytes += char(codePoint);
    } else if (codePoint < 0x800) {
        bytes += char(0xC0 | (codePoint >> 6));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += char(0xE0 | (codePoint >> 12));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    } else {
        bytes += char(0xF0 | (codePoint >> 18));
        bytes += char(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += char(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

} // namespace utils

std::string ConvertToUtf8(const std::string& text, int codePage)
{
    // Through UTF-16, as the system converts between its pages.
    std::u16string wide;
    // An empty result counts as a failure too, so the second conversion never gets an empty text.
    if (!win32::MultiByteToWideChar(codePage, text, wide) || wide.empty())
        return std::string();
    std::string utf8;
    if (!win32::WideCharToMultiByte(win32::CP_UTF8, wide, utf8))
        return std::string();
    return utf8;
}
