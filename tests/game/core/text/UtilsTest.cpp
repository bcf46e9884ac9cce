/*
 * Checks the UTF-8 helpers (reading, counting, cutting, inserting, and escaping bytes for reports)
 * and the conversion of code page texts to UTF-8. The reader takes a byte position by reference
 * and moves it past the character it returns, while the editing functions take offsets and counts
 * in characters. Tests of bad input compare the text of the report that Refusal hands back.
 */
#include "game/core/text/utils.hpp"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The loop has no step of its own: it ends only because Utf8_ReadChar moves pos on at each call,
// bad bytes included.
std::vector<unsigned> DecodeAll(const std::string& s)
{
    std::vector<unsigned> codes;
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
    // The values 0x7F, 0x80, 0x7FF and 0xFFFF sit at the edges where the encoded length changes.
    // For "\xE2\x82\xAC" the lead byte gives 2 and the next two give 2 and 0x2C: 2 * 4096 + 2 * 64
    // + 44 = 8364.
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
        // The neighbours make the read start away from zero and show that it stops in time: for a
        // three-byte character pos goes from 1 to 4, which is the "y".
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
    const char* const CONTINUATION = "Assertion failed in utils.hpp";
    // Two kinds of report. A byte that cannot start a character (a continuation byte, or 0xF8 and
    // above) is an unknown prefix. A position at the end, a character cut short, or a following
    // byte that is not a continuation fails an assertion instead.
    const Case cases[] = {
        {"\xA9", 0, "Error: unknown UTF8 prefix"},
        {"\x80", 0, "Error: unknown UTF8 prefix"},
        {"\xF8\x80\x80\x80\x80", 0, "Error: unknown UTF8 prefix"},
        {"\xFF", 0, "Error: unknown UTF8 prefix"},
        {"\xC3", 0, "Assertion failed in utils.hpp"},
        {"\xE2\x82", 0, "Assertion failed in utils.hpp"},
        {"abc", 3, "Assertion failed in utils.hpp"},
        {"", 0, "Assertion failed in utils.hpp"},
        {"\xC3\x41", 0, CONTINUATION},
        {"\xE2\x82\xC3", 0, CONTINUATION},
        {"\xF0\x9F\xF0\x9F", 0, CONTINUATION},
    };
    for (const Case& c : cases) {
        // The reader changes its position argument, so it gets a copy and the table stays const.
        unsigned pos = c.pos;
        EXPECT_EQ(Refusal([&] { utils::Utf8_ReadChar(c.bytes, pos); }), c.failure);
    }
}

TEST(UtilsTest, Utf8WalkEndsWhenReportsAreIgnored)
{
    // Every call moves on by at least one byte and never past the end.
    std::vector<unsigned> codes;
    RunWhileUnwinding([&] {
        // The literal is split because "\xA9a" would be read as one hex escape. A bad byte yields
        // 0 and the walk goes on: 0 for A9, then 'a', then 0 for the C3 that has nothing after it.
        codes = DecodeAll("\xA9"
                          "a\xC3");
    });
    EXPECT_EQ(codes, (std::vector<unsigned>{0, 'a', 0}));
}

// A typed character's code point becomes the text the reader walks back.
TEST(UtilsTest, Utf8OfACodePointReadsBackAsIt)
{
    // Covers each encoded length from one to four bytes. For 0x416 the bytes D0 96 carry 0x10 and
    // 0x16, and 0x10 * 64 + 0x16 = 0x416.
    const struct {
        unsigned codePoint;
        const char* bytes;
    } cases[] = {
        {'a', "a"}, {0xE9, "\xC3\xA9"}, {0x416, "\xD0\x96"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F41F, "\xF0\x9F\x90\x9F"}};
    for (const auto& c : cases) {
        const std::string text = utils::Utf8_FromCodePoint(c.codePoint);
        EXPECT_EQ(text, c.bytes) << c.codePoint;
        unsigned at = 0;
        EXPECT_EQ(utils::Utf8_ReadChar(text, at), c.codePoint);
        EXPECT_EQ(at, text.size());
    }
}

TEST(UtilsTest, Utf8EditingCountsCharactersNotBytes)
{
    // "aé€🐟": characters of one to four bytes.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F";
    EXPECT_EQ(utils::Utf8_StringLength(text), 4u);
    EXPECT_EQ(utils::Utf8_StringLength(""), 0u);

    struct Case {
        unsigned off;
        unsigned count;
        std::string substr;
        std::string erased;
    };
    // In {1, 2} the offset skips "a" and the count takes a two-byte and a three-byte character, so
    // five bytes go from the middle. Each row checks both calls: what Utf8_Substr returns is what
    // Utf8_Erase leaves out.
    const Case cases[] = {
        {0, 1, "a", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"},
        {1, 1, "\xC3\xA9", "a\xE2\x82\xAC\xF0\x9F\x90\x9F"},
        {1, 2, "\xC3\xA9\xE2\x82\xAC", "a\xF0\x9F\x90\x9F"},
        {3, 1, "\xF0\x9F\x90\x9F", "a\xC3\xA9\xE2\x82\xAC"},
        // Past the end: the rest.
        {2, 9, "\xE2\x82\xAC\xF0\x9F\x90\x9F", "a\xC3\xA9"},
        {0, 4, text, ""},
        // Nothing asked for: nothing taken, even where off is out of range.
        {7, 0, "", text},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utils::Utf8_Substr(text, c.off, c.count), c.substr) << c.off << "," << c.count;
        EXPECT_EQ(utils::Utf8_Erase(text, c.off, c.count), c.erased) << c.off << "," << c.count;
    }

    struct Insert {
        unsigned off;
        std::string result;
    };
    // Offset 4 is the length in characters, so the new text is appended. Inserting at the end is
    // allowed, while taking or erasing there is an error.
    const Insert inserts[] = {
        {0, "\xD0\x96"
            "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F"},
        {2, "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x90\x9F"},
        {4, text + "\xD0\x96"},
    };
    for (const Insert& c : inserts)
        EXPECT_EQ(utils::Utf8_Insert(text, c.off, "\xD0\x96"), c.result) << c.off;
    EXPECT_EQ(utils::Utf8_Insert("", 0, "x"), "x");
}

TEST(UtilsTest, Utf8EditingOutsideTheTextFails)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* failure;
    };
    // "\xC3\xA9" is two bytes but one character, so offset 1 is already its end and offset 2 lies
    // past it. A bound checked in bytes would let these through. The broken text is reported from
    // utils.hpp, where the reader's own assertions are.
    const Case cases[] = {
        {"substr of the empty text", [] { utils::Utf8_Substr("", 0, 1); }, "Assertion failed in utils.cpp"},
        {"substr at the end", [] { utils::Utf8_Substr("\xC3\xA9", 1, 1); }, "Assertion failed in utils.cpp"},
        {"erase at the end", [] { utils::Utf8_Erase("ab", 2, 1); }, "Assertion failed in utils.cpp"},
        {"insert past the end", [] { utils::Utf8_Insert("\xC3\xA9", 2, "x"); }, "Assertion failed in utils.cpp"},
        {"a broken text", [] { utils::Utf8_StringLength("a\xC3"); }, "Assertion failed in utils.hpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.action), c.failure) << c.what;
}

TEST(UtilsTest, CodePageTextsBecomeUtf8)
{
    struct Case {
        std::string text;
        int codePage;
        std::string utf8;
    };
    // The byte E9 appears under two pages and must give two different letters, so the page really
    // has to be used. An empty result means either that the conversion failed or that there was
    // nothing to convert.
    const Case cases[] = {
        {"abc", 1252, "abc"},
        {"\xE9", 1252, "\xC3\xA9"},
        {"\x80", 1252, "\xE2\x82\xAC"},
        {"\xC6\xB8", 1251, "\xD0\x96\xD1\x91"},
        {"\xE9", 1251, "\xD0\xB9"},
        {"\xB3", 1250, "\xC5\x82"},
        // No character: a byte the page leaves undefined, an unknown page, no text.
        {"\x98", 1251, ""},
        {"a", 4242, ""},
        {"", 1252, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertToUtf8(c.text, c.codePage), c.utf8) << c.codePage;
}

// A report shows what a person can read as it is, and every other byte as an
// escape: never as the letter some code page would make of it.
TEST(UtilsTest, BytesThatAreNoTextAreShownAsEscapes)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    // Newline has its own short form and tab is written as \x09. In a malformed sequence each byte
    // gets its own escape, so ED A0 80 becomes three. The check is stricter than Utf8_ReadChar,
    // which accepts the same overlong forms and surrogates.
    const Case cases[] = {
        {"path = .\\base", "path = .\\base"},
        {"Donn\xC3\xA9"
         "es \xE2\x82\xAC \xF0\x9F\x90\x9F",
         "Donn\xC3\xA9"
         "es \xE2\x82\xAC \xF0\x9F\x90\x9F"},
        {"Donn\xE9"
         "es",
         "Donn\\xE9"
         "es"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {std::string("a\0b\x01\t\x7F", 6), "a\\x00b\\x01\\x09\\x7F"},
        {"two\nlines", "two\\nlines"},
        // Not well-formed: cut short, overlong, a surrogate.
        {"\xC3", "\\xC3"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utils::Utf8_Shown(c.text), c.shown) << c.shown;
}

} // namespace CZ_TEST_FILE
