/*
 * Checks three text helpers against tables of input and expected output: cutting a known head off
 * a string in place, telling blank text, and lowering ASCII capitals. Inputs that hold a zero byte
 * are built with an explicit length, since a plain literal would end at the first zero.
 */
#include "game/core/text/String.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(StringTest, IsHeadCut)
{
    struct Case {
        const char* text;
        const char* head;
        bool cut;
        // The text after the call. Where cut is false it equals the input, so a refused cut must
        // leave the string untouched.
        const char* rest;
    };
    const Case cases[] = {
        {"lua:OnClick", "lua:", true, "OnClick"},
        {"lua:OnClick", "post:", false, "lua:OnClick"},
        {"post:close", "post:", true, "close"},
        {"lua:", "lua:", true, ""},
        {"lua", "lua:", false, "lua"},
        {"Lua:f", "lua:", false, "Lua:f"},
        {" lua:f", "lua:", false, " lua:f"},
        {"", "lua:", false, ""},
        {"anything", "", true, "anything"},
        {"", "", true, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(String::IsHeadCut(text, c.head), c.cut) << c.text << " / " << c.head;
        EXPECT_EQ(text, c.rest) << c.text << " / " << c.head;
    }

    // A text with a zero byte after the head keeps it.
    std::string binary("ab\0cd", 5);
    EXPECT_TRUE(String::IsHeadCut(binary, "ab"));
    EXPECT_EQ(binary, std::string("\0cd", 3));

    // A null head must be refused before the text is changed.
    std::string text = "x";
    EXPECT_EQ(Refusal([&] { String::IsHeadCut(text, nullptr); }), "Assertion failed in String.h");
    EXPECT_EQ(text, "x");
}

TEST(StringTest, IsBlank)
{
    struct Case {
        std::string text;
        bool blank;
    };
    // Only space, tab and newline count as blank; "\r", "\v" and "\f" do not, unlike with isspace.
    const Case cases[] = {
        {"", true},      {" ", true},      {"\t\n  \n", true},
        {"\r", false},   {" \r\n", false}, {"\v", false},
        {"\f", false},   {" a ", false},   {std::string("\0", 1), false},
        {"\xA0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlank(c.text), c.blank) << static_cast<int>(c.text.empty() ? -1 : c.text[0]);
}

TEST(StringTest, ToLowerAsciiChangesOnlyLatinCapitals)
{
    EXPECT_EQ(ToLowerAscii("Textures/Fish_01.PNG"), "textures/fish_01.png");
    // '@' and '[' stand right beside A and Z, '`' and '{' beside a and z, so a range test off by
    // one would show here.
    EXPECT_EQ(ToLowerAscii("@[`{AZaz"), "@[`{azaz");
    // Code page 1251 capitals and UTF-8 bytes stay as they are.
    EXPECT_EQ(ToLowerAscii("\xC0\xC1\xDF"), "\xC0\xC1\xDF");
    EXPECT_EQ(ToLowerAscii("\xD0\x90"), "\xD0\x90");
    EXPECT_EQ(ToLowerAscii(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(ToLowerAscii(""), "");
}

} // namespace CZ_TEST_FILE
