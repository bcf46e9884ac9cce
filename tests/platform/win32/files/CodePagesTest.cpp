/*
 * Checks conversion between the bytes of a code page and UTF-16. One table is run in both
 * directions, so each row must survive the round trip exactly, and a second test covers input that
 * cannot be converted.
 */
#include "platform/win32/files/CodePages.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

using namespace win32;

TEST(CodePagesTest, BytesOfAPageAndUtf16BothWays)
{
    // The UTF-8 row mixes a two-byte character with a four-byte one, which becomes a surrogate
    // pair in UTF-16.
    struct Case {
        int codePage;
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {1252, "Caf\xE9", u"Caf\u00E9"},
        {1252, "\x80\x9F", u"\u20AC\u0178"},
        {1251, "\xC6\xB8\xE9", u"\u0416\u0451\u0439"},
        {1250, "\xB3\xB9", u"\u0142\u0105"},
        {866, "\x86", u"\u0416"},
        {CP_UTF8, "\xD0\x96\xF0\x9F\x90\x9F", u"\u0416\U0001F41F"},
        {1252, "", u""},
    };
    for (const Case& c : cases) {
        std::u16string wide;
        EXPECT_TRUE(MultiByteToWideChar(c.codePage, c.bytes, wide)) << c.codePage;
        EXPECT_EQ(wide, c.wide) << c.codePage;
        std::string bytes;
        EXPECT_TRUE(WideCharToMultiByte(c.codePage, c.wide, bytes)) << c.codePage;
        EXPECT_EQ(bytes, c.bytes) << c.codePage;
    }
}

// A failed conversion empties the output: neither the old text nor the part already converted may
// remain. The literal with \x98 is split because the b after it would be read as another hex
// digit.
TEST(CodePagesTest, WhatAPageCannotHoldFailsWholly)
{
    std::u16string wide = u"left over";
    EXPECT_FALSE(MultiByteToWideChar(1251,
                                     "a\x98"
                                     "b",
                                     wide))
        << "a byte the page leaves undefined";
    EXPECT_EQ(wide, u"");
    EXPECT_FALSE(MultiByteToWideChar(4242, "a", wide)) << "an unknown page";
    EXPECT_FALSE(MultiByteToWideChar(CP_UTF8, "a\xC3", wide)) << "broken UTF-8";

    std::string bytes = "left over";
    EXPECT_FALSE(WideCharToMultiByte(1252, u"a\u0416", bytes)) << "no Cyrillic in the Western page";
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(WideCharToMultiByte(1251, u"\u00E9", bytes));
    EXPECT_FALSE(WideCharToMultiByte(4242, u"a", bytes));
}

} // namespace CZ_TEST_FILE
