/*
 * Checks the text forms of float: the "%e" text with a three-digit exponent, and the stored form,
 * which adds a slash and the 32 bits in hexadecimal. Scan reads just the decimal part and may lose
 * the last bits, whereas Parse takes the value from the bits and demands that the decimal part
 * agrees with them. Results are mostly compared as bits, because == cannot tell 0.0 from -0.0 and
 * never holds for a NaN.
 */
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// The reader of the stored form's exact part.
float FromHexPart(const std::string& stored)
{
    std::size_t at = stored.find("/0x");
    EXPECT_NE(at, std::string::npos) << stored;
    // Skips the slash, the zero and the x. In "1.000000e+000/0x3F800000" the slash is at 13, so
    // the digits start at 16.
    return Float::FromBits(Int::ParseHex(stored.substr(at + 3)));
}

} // namespace

TEST(FloatTest, ExponentFormHasThreeDigits)
{
    struct Case {
        float value;
        const char* text;
    };
    // Covers the sign of negative zero, both ends of the range and rounding to six decimals.
    // 1.4e-45f becomes the smallest denormal, 2 to the power -149, which prints as 1.401298e-045.
    const Case cases[] = {
        {10000.0f, "1.000000e+004"},   {0.0f, "0.000000e+000"},          {-0.0f, "-0.000000e+000"},
        {1.0f, "1.000000e+000"},       {-81.0f, "-8.100000e+001"},       {0.5f, "5.000000e-001"},
        {0.9836735f, "9.836735e-001"}, {3.4028235e38f, "3.402823e+038"}, {-1.1754944e-38f, "-1.175494e-038"},
        {1.4e-45f, "1.401298e-045"},   {123456789.0f, "1.234568e+008"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStringE(c.value), c.text);
}

TEST(FloatTest, StoredForm)
{
    struct Case {
        float value;
        const char* text;
    };
    // 1.0f and the next float above it share the decimal text and differ in the bits alone, which
    // is why both parts are stored. As a worked case, -81 is -1.265625 times 2 to the power 6,
    // giving 0xC2A20000.
    const Case cases[] = {
        {10000.0f, "1.000000e+004/0x461C4000"},
        {0.0f, "0.000000e+000/0x00000000"},
        {-81.0f, "-8.100000e+001/0xC2A20000"},
        {1.0f, "1.000000e+000/0x3F800000"},
        {Float::FromBits(0x3F800001u), "1.000000e+000/0x3F800001"},
        {-0.0f, "-0.000000e+000/0x80000000"},
        {0.1f, "1.000000e-001/0x3DCCCCCD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Float::ToStoredString(c.value), c.text);
}

TEST(FloatTest, StoredFormReadsBack)
{
    // 1e-40f is a denormal, and 16777217.0f is rounded to 16777216, since a float has 24
    // significant bits.
    const float values[] = {0.0f,      -0.0f,     1.0f,        Float::FromBits(0x3F800001u),
                            -81.0f,    0.1f,      1e-40f,      3.4028235e38f,
                            123.4567f, -7.25e-3f, 16777217.0f, 6.2831855f};
    for (float value : values) {
        std::string stored = Float::ToStoredString(value);
        // The hexadecimal part gives back the very same bits.
        EXPECT_EQ(Float::ToBits(FromHexPart(stored)), Float::ToBits(value)) << stored;
        // The decimal part, as the readers take it, to seven significant digits.
        float decimal = -1;
        ASSERT_TRUE(Float::Scan(stored, decimal)) << stored;
        // Rounding to six decimals is off by at most 5e-7 of the value, within the factor 1e-6.
        // For 1e-40 that product rounds to zero in a float, so the added 1e-45f leaves one
        // smallest step of slack.
        EXPECT_NEAR(decimal, value, std::fabs(value) * 1e-6f + 1e-45f) << stored;
    }

    // The float just above 1 reads back through its decimal part as exactly 1.
    float nextAboveOne = 0;
    ASSERT_TRUE(Float::Scan("1.000000e+000/0x3F800001", nextAboveOne));
    EXPECT_EQ(nextAboveOne, 1.0f);
}

TEST(FloatTest, ScanReadsLikePercentF)
{
    struct Case {
        const char* text;
        bool scans;
        float value;
    };
    // Leading blanks are skipped and reading stops at the first character that does not fit, be it
    // a letter or the slash. With no digits before that point the scan fails.
    const Case cases[] = {
        {"9.836735e-001/0x3F7BD207", true, 0.9836735f},
        {"0.7", true, 0.7f},
        {"0.65", true, 0.65f},
        {"10000.0", true, 10000.0f},
        {"1.000000e+004/0x461C4000", true, 10000.0f},
        {"  -3.5xyz", true, -3.5f},
        {"+2", true, 2.0f},
        {"5.", true, 5.0f},
        {".25", true, 0.25f},
        {"1e3", true, 1000.0f},
        {"", false, -1.0f},
        {"   ", false, -1.0f},
        {"abc", false, -1.0f},
        {"-", false, -1.0f},
        {"/0x3F800000", false, -1.0f},
    };
    for (const Case& c : cases) {
        // The failing rows expect -1, so they also prove that a failed scan leaves the value
        // alone.
        float value = -1.0f;
        EXPECT_EQ(Float::Scan(c.text, value), c.scans) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Both "%e" forms and the hexadecimal part give the same float.
    float fromDecimal = 0;
    ASSERT_TRUE(Float::Scan("9.836735e-001/0x3F7BD207", fromDecimal));
    EXPECT_EQ(Float::ToBits(fromDecimal), 0x3F7BD207u);
}

TEST(FloatTest, InfinitiesAndNotANumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ToStringE(inf), "inf");
    EXPECT_EQ(ToStringE(-inf), "-inf");
    EXPECT_EQ(Float::ToStoredString(inf), "inf/0x7F800000");
    EXPECT_EQ(Float::ToStoredString(-inf), "-inf/0xFF800000");
    // Built from fixed bits, because the stored text shows the whole bit pattern and NaNs can have
    // many.
    EXPECT_EQ(Float::ToStoredString(Float::FromBits(0x7FC00000u)), "nan/0x7FC00000");

    float read = 0;
    ASSERT_TRUE(Float::Scan(Float::ToStoredString(-inf), read));
    EXPECT_EQ(read, -inf);
    ASSERT_TRUE(Float::Scan(ToStringE(std::nanf("")), read));
    EXPECT_TRUE(std::isnan(read));
}

TEST(FloatTest, ParseTakesTheValueFromTheBits)
{
    const float values[] = {0.0f,
                            -0.0f,
                            0.5f,
                            1.0f,
                            Float::FromBits(0x3F800001u),
                            -81.0f,
                            0.1f,
                            1e-40f,
                            1.4e-45f,
                            3.4028235e38f,
                            -1.1754944e-38f,
                            123.4567f,
                            -7.25e-3f,
                            16777217.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float value : values) {
        std::string stored = Float::ToStoredString(value);
        // 0x3F800001 is the telling case: its decimal part reads as exactly 1, so equal bits show
        // that the hexadecimal part was used.
        EXPECT_EQ(Float::ToBits(Float::Parse(stored)), Float::ToBits(value)) << stored;
    }
    EXPECT_EQ(Float::Parse("5.000000e-001/0x3F000000"), 0.5f);
    // Either case of the hexadecimal digits.
    EXPECT_EQ(Float::ToBits(Float::Parse("1.000000e-001/0x3dcccccd")), 0x3DCCCCCDu);
    EXPECT_TRUE(std::isnan(Float::Parse("nan/0x7FC00000")));
}

TEST(FloatTest, ParseRejectsTextsNotInTheStoredForm)
{
    // 0x3F000001 is about 0.50000006 and prints as 5.000001e-001, so it contradicts the decimal
    // part given. A bit changed in the last place is not always caught like this: 0x3F800001 still
    // prints as 1.000000e+000. The leading blank is refused here although Scan would skip it.
    const char* const broken[] = {
        "0.5",
        "5.000000e-001",
        // The decimal part must be the "%e" text of the bits, exponent and all.
        "0.5/0x3F000000",
        "5.000000e-01/0x3F000000",
        "5.000000e-001/0x3F000001",
        " 5.000000e-001/0x3F000000",
    };
    for (const char* text : broken)
        EXPECT_EQ(Refusal([&] { Float::Parse(text); }), "Assertion failed in Float.cpp") << text;
}

} // namespace CZ_TEST_FILE
