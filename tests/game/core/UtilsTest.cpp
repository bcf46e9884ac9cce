/*
 * Tests the UTF-8 reader, which decodes one character at a byte position and moves that position
 * past it. Good input, refused input, and reading on while failure reports are ignored are tested
 * apart; the position is what carries a walk through the text from call to call.
 */
#include "game/core/utils.hpp"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned> DecodeAll(const std::string& s)
{
    std::vector<unsigned> codes;
    // The loop has no step of its own and ends only because each read moves pos.
    for (unsigned pos = 0; pos < s.length();)
        codes.push_back(utils::Utf8_ReadChar(s, pos));
    return codes;
}

} // namespace

TEST(UtilsTest, Utf8ReadsOneCharacterAndMovesPast)
{
    struct Case {
        std::string bytes;
        unsigned code;
        unsigned length;
    };
    const Case cases[] = {
        {"A", 65, 1},
        {std::string("\0", 1), 0, 1},
        {"\x7F", 0x7F, 1},
        {"\xC3\xA9", 233, 2},
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE2\x82\xAC", 8364, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x9F\x90\x9F", 0x1F41F, 4},
        // Taken as they come: an overlong form, a surrogate, beyond the Unicode range.
        {"\xC0\x80", 0, 2},
        {"\xED\xA0\x80", 0xD800, 3},
        {"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4},
    };
    for (const Case& c : cases) {
        // The letters around the bytes show that reading starts at pos and stops before the next
        // character. For C3 A9 the code is 3 * 64 + 41 = 233.
        std::string text = "x" + c.bytes + "y";
        unsigned pos = 1;
        EXPECT_EQ(utils::Utf8_ReadChar(text, pos), c.code);
        EXPECT_EQ(pos, 1 + c.length);
    }

    EXPECT_EQ(DecodeAll("a\xC3\xA9\xE2\x82\xAC!"), (std::vector<unsigned>{'a', 233, 8364, '!'}));
}

TEST(UtilsTest, Utf8Rejections)
{
    struct Case {
        std::string bytes;
        unsigned pos;
        const char* failure;
    };
    const char* const CONTINUATION = "Assertion failed: (ch & _1100_0000) == _1000_0000";
    // A text that ends too early fails the length check; a following byte without the top bits 10
    // fails the continuation check.
    const Case cases[] = {
        {"\xA9", 0, "Error: unknown UTF8 prefix"},
        {"\x80", 0, "Error: unknown UTF8 prefix"},
        {"\xF8\x80\x80\x80\x80", 0, "Error: unknown UTF8 prefix"},
        {"\xFF", 0, "Error: unknown UTF8 prefix"},
        {"\xC3", 0, "Assertion failed: i < s.length()"},
        {"\xE2\x82", 0, "Assertion failed: i < s.length()"},
        {"abc", 3, "Assertion failed: i < s.length()"},
        {"", 0, "Assertion failed: i < s.length()"},
        {"\xC3\x41", 0, CONTINUATION},
        {"\xE2\x82\xC3", 0, CONTINUATION},
        {"\xF0\x9F\xF0\x9F", 0, CONTINUATION},
    };
    for (const Case& c : cases) {
        unsigned pos = c.pos;
        EXPECT_EQ(FailedCheck([&] { utils::Utf8_ReadChar(c.bytes, pos); }), c.failure);
    }
}

TEST(UtilsTest, Utf8WalkEndsWhenReportsAreIgnored)
{
    // Every call moves on by at least one byte and never past the end.
    std::vector<unsigned> codes;
    // The literal is split because a hex escape would take the a as another digit. The stray byte
    // and the cut-off character each give 0.
    RunWhileUnwinding([&] { codes = DecodeAll("\xA9" "a\xC3"); });
    EXPECT_EQ(codes, (std::vector<unsigned>{0, 'a', 0}));
}
