/*
 * Checks the conversions between integers and decimal, hexadecimal and octal text, with weight on
 * the limits of the types. Scan is lenient: it reads a leading number, ignores what follows and
 * reports failure by its result. The hexadecimal and octal parsers judge the whole text and refuse
 * a wrong character or a value that does not fit. The last test shows what they return when such a
 * refusal does not stop them.
 */
#include "game/core/text/Int.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(IntTest, DecimalText)
{
    struct Case {
        int value;
        const char* text;
    };
    // MIN_VALUE has no positive counterpart in an int, so code that negates first and then takes
    // digits would overflow on it.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {9, "9"},
        {-9, "-9"},
        {10, "10"},
        {-10, "-10"},
        {105, "105"},
        {-1000, "-1000"},
        {Int::MAX_VALUE, "2147483647"},
        {Int::MIN_VALUE, "-2147483648"},
        {Int::MIN_VALUE + 1, "-2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntToString(c.value), c.text);
        EXPECT_EQ(IntToStringViaStream(c.value), c.text);
    }
}

TEST(IntTest, ScanReadsLikePercentD)
{
    struct Case {
        const char* text;
        bool scans;
        int value;
    };
    // Leading zeros do not switch to octal, and a sign must be followed directly by a digit. The
    // stored form of a float gives 1 here, as reading stops at the point.
    const Case cases[] = {
        {"42", true, 42},
        {"  -17xyz", true, -17},
        {"\t\n+8", true, 8},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, Int::MIN_VALUE},
        {"12.9", true, 12},
        {"1.000000e+004/0x461C4000", true, 1},
        // Nothing to read, or more than an int holds: the old value stays.
        {"", false, -1},
        {"   ", false, -1},
        {"-", false, -1},
        {"+ 5", false, -1},
        {"x12", false, -1},
        {"2147483648", false, -1},
        {"-2147483649", false, -1},
        {"99999999999999999999999", false, -1},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(Int::Scan(c.text, value), c.scans) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(IntTest, HexDigitsAndText)
{
    const char* const digits = "0123456789ABCDEF";
    for (int v = 0; v < 16; ++v)
        EXPECT_EQ(Int::HexDigit(v), digits[v]);
    // 16 and -1 are the nearest values outside the valid range 0 to 15.
    EXPECT_EQ(Refusal([] { Int::HexDigit(16); }), "Assertion failed in Int.cpp");
    EXPECT_EQ(Refusal([] { Int::HexDigit(-1); }), "Assertion failed in Int.cpp");

    EXPECT_EQ(Int::ToHex(0xFFFFFFFFu), "FFFFFFFF");
    EXPECT_EQ(Int::ToHex(static_cast<std::uint32_t>(-1)), "FFFFFFFF");
    // The text is padded to eight digits whatever the value.
    EXPECT_EQ(Int::ToHex(0), "00000000");
    EXPECT_EQ(Int::ToHex(0x461C4000u), "461C4000");
    EXPECT_EQ(Int::ToHex(0x0000ABCDu), "0000ABCD");
}

TEST(IntTest, ParseHex)
{
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // The value is limited, not the length: eleven characters with leading zeros are fine, while
    // the nine of "100000000" make 2 to the power 32, one more than fits. Both cases of letters
    // are read.
    const Case cases[] = {
        {"ff", 255},
        {"FF", 255},
        {"0", 0},
        {"a", 10},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"3F800001", 0x3F800001u},
        {"000000000FF", 255},
        {"0000000000000000", 0},
        {"c2a20000", 0xC2A20000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int::ParseHex(c.text), c.value) << c.text;

    struct Rejection {
        const char* text;
        const char* failure;
        const char* named; // what the refusal names besides its place, or empty
    };
    const Rejection rejections[] = {
        {"", "Assertion failed in Int.h", ""},
        {"1FFFFFFFF", "Assertion failed in Int.h", ""},
        {"100000000", "Assertion failed in Int.h", ""},
        {"fg", "Assertion failed in Int.h", "\"fg\" holds 'g'"},
        {"0x10", "Assertion failed in Int.h", "\"0x10\" holds 'x'"},
        {" 1", "Assertion failed in Int.h", "\" 1\" holds ' '"},
        {"-1", "Assertion failed in Int.h", "\"-1\" holds '-'"},
    };
    for (const Rejection& r : rejections) {
        std::string failure = FailureText([&] { Int::ParseHex(r.text); });
        // The place of the failure and the offending character are checked apart, as both stand in
        // the same longer text.
        EXPECT_EQ(RefusalIn(failure), r.failure) << r.text;
        EXPECT_NE(failure.find(r.named), std::string::npos) << failure;
    }
}

TEST(IntTest, ParseOctal)
{
    struct Case {
        const char* text;
        int value;
    };
    // A blank counts as the digit 0 wherever it stands: "1 7" is 64 + 0 + 7 = 71, and "17 " is 64
    // + 56 + 0 = 120. For "00000001750" the sum is 512 + 448 + 40 = 1000.
    const Case cases[] = {
        {"", 0},
        {"00000001750", 1000},
        {"   17", 15},
        {"1 7", 71},
        {"17 ", 120},
        {"           ", 0},
        {"-17", -15},
        {"-0", 0},
        {"17777777777", Int::MAX_VALUE},
        {"-17777777777", -Int::MAX_VALUE},
        {"-20000000000", Int::MIN_VALUE},
        {"0017777777777", Int::MAX_VALUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int::ParseOctal(c.text), c.value) << c.text;

    struct Rejection {
        const char* text;
        const char* failure;
    };
    // Marks the rows refused for a character that is not an octal digit. The other rows lack
    // digits or leave the range, with the same text.
    const char* const DIGIT = "Assertion failed in Int.h";
    // The range is uneven: 20000000000 is 2 to the power 31, too large by one when positive but
    // valid with a minus sign, where 20000000001 is the first to fail. A tab is no blank, and a
    // minus sign is accepted at the front only.
    const Rejection rejections[] = {
        {"-", "Assertion failed in Int.h"},
        {"8", DIGIT},
        {"178", DIGIT},
        {"-9", DIGIT},
        {"1-7", DIGIT},
        {"12\t", DIGIT},
        {"+1", DIGIT},
        {"177777777770", "Assertion failed in Int.h"},
        {"20000000000", "Assertion failed in Int.h"},
        {"-20000000001", "Assertion failed in Int.h"},
        {"-200000000000", "Assertion failed in Int.h"},
    };
    for (const Rejection& r : rejections)
        EXPECT_EQ(Refusal([&] { Int::ParseOctal(r.text); }), r.failure) << r.text;
}

TEST(IntTest, ParsersStopSafelyWhenReportsAreIgnored)
{
    // The starting values differ from the expected results, so the checks prove that both calls
    // returned.
    int octal = -1;
    std::uint32_t hex = 1;
    RunWhileUnwinding([&] {
        octal = Int::ParseOctal("7777777777777777777");
        hex = Int::ParseHex("");
    });
    // Ten sevens are 1073741823. An eleventh would make 8589934591, more than an int holds, so the
    // parser keeps what it had before that digit.
    EXPECT_EQ(octal, 07777777777);
    EXPECT_EQ(hex, 0u);
}

} // namespace CZ_TEST_FILE
