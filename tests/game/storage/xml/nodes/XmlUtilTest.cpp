/*
 * Pins down the character rules for XML: which names are accepted, which bytes may stand as they
 * are, and how a byte is spelled as a numeric reference. An accepted name is one for which Refusal
 * gives "".
 */
#include "game/storage/xml/nodes/XmlUtil.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(XmlUtilTest, NamesOfTheNameAlphabetPass)
{
    for (const char* name : {"a", "_x", ":y", "a.b-c1", "Z9"})
        EXPECT_EQ(Refusal([&] { XmlUtil::CheckName(name); }), "") << name;
}

TEST(XmlUtilTest, NamesOutsideTheAlphabetFail)
{
    struct Case {
        std::string name;
        const char* failure;
    } cases[] = {
        {"", "Assertion failed in XmlUtil.cpp"},      {"1a", "Assertion failed in XmlUtil.cpp"},
        {"-a", "Assertion failed in XmlUtil.cpp"},    {".a", "Assertion failed in XmlUtil.cpp"},
        {"a b", "Assertion failed in XmlUtil.cpp"},   {"a\xE9", "Assertion failed in XmlUtil.cpp"},
        {"\xC0x", "Assertion failed in XmlUtil.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { XmlUtil::CheckName(c.name); }), c.failure) << c.name;
}

TEST(XmlUtilTest, CharactersAreAllBytesButControlsOtherThanTabAndLineFeed)
{
    for (int byte = 0; byte < 256; ++byte) {
        bool expected = byte == 9 || byte == 10 || byte >= 32;
        // Where char is signed, the cast makes the bytes from 128 up negative, and they must still
        // not be taken for controls.
        EXPECT_EQ(XmlUtil::IsChar(static_cast<char>(byte)), expected) << byte;
    }
}

TEST(XmlUtilTest, CharacterReferencesUseTwoUpperCaseDigits)
{
    EXPECT_EQ(XmlUtil::CharReference('\t'), "&#x09;");
    EXPECT_EQ(XmlUtil::CharReference('\n'), "&#x0A;");
    EXPECT_EQ(XmlUtil::CharReference('\x1F'), "&#x1F;");
    EXPECT_EQ(XmlUtil::CharReference('\0'), "&#x00;");
    // 16 and -1 lie just outside 0-15, the values a single hexadecimal digit can show.
    EXPECT_EQ(Refusal([] { XmlUtil::HexDigit(16); }), "Assertion failed in XmlUtil.cpp");
    EXPECT_EQ(Refusal([] { XmlUtil::HexDigit(-1); }), "Assertion failed in XmlUtil.cpp");
}

} // namespace CZ_TEST_FILE
