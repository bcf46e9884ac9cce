/*
 * Checks a four-byte colour: its layout in memory, how it is read from "#RRGGBB" or "#RRGGBBAA"
 * text, and what happens to malformed text. Valid colours are compared as whole 32-bit words, so a
 * swapped or wrong channel shows. Bad texts are checked first through the captured failure and
 * then in a child process that really exits.
 */
#include "game/core/geometry/Color.h"
#include "game/core/files/DataFolder.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace CZ_TEST_FILE {

namespace {

// Copies the bytes out because reading a Color through an integer pointer would break the aliasing
// rules of C++.
std::uint32_t WordOf(const Color& c)
{
    std::uint32_t word;
    std::memcpy(&word, &c, sizeof word);
    return word;
}

} // namespace

TEST(ColorTest, ConstructorsAndByteOrder)
{
    EXPECT_EQ(Color(), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(1, 2, 3).alpha, 255);

    Color c(0x11, 0x22, 0x33, 0x44);
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&c);
    EXPECT_EQ(bytes[0], 0x33); // blue
    EXPECT_EQ(bytes[1], 0x22); // green
    EXPECT_EQ(bytes[2], 0x11); // red
    EXPECT_EQ(bytes[3], 0x44); // alpha
    // Blue lies at the lowest address, so on a little-endian machine the bytes 33 22 11 44 read as
    // the word 0x44112233, with alpha on top.
    EXPECT_EQ(WordOf(c), 0x44112233u);
}

TEST(ColorTest, ReadsTextForms)
{
    struct Case {
        const char* text;
        Color color;
    };
    // The text gives red first and alpha last, unlike memory. Without the last pair alpha is 255;
    // with it, "80" gives 128.
    const Case cases[] = {
        {"#FF000080", Color(255, 0, 0, 128)},
        {"#ff8000", Color(255, 128, 0, 255)},
        {"#000000", Color(0, 0, 0, 255)},
        {"#00000000", Color(0, 0, 0, 0)},
        {"#123456", Color(0x12, 0x34, 0x56, 255)},
        {"#aBcDeF01", Color(0xAB, 0xCD, 0xEF, 0x01)},
        {"#FFFFFFFF", Color()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordOf(Color(std::string(c.text))), WordOf(c.color)) << c.text;

    // Stored as the bytes 0, 0, 255, 128.
    Color translucentRed(std::string("#FF000080"));
    const std::uint8_t expected[] = {0, 0, 255, 128};
    EXPECT_EQ(std::memcmp(&translucentRed, expected, 4), 0);
}

TEST(ColorTest, RejectsMalformedTexts)
{
    struct Case {
        const char* text;
        const char* failure;
        const char* named; // what the refusal names besides its place, or empty
    };
    // The length must be 7 or 9 and the first character a number sign. "xFF0000" and "FF000080#"
    // have a valid length and fail on the sign. Texts that pass both fail at a digit pair, in
    // Int.h: a minus is refused too, so "-1" cannot pass as a number.
    const Case cases[] = {
        {"FF0000", "Assertion failed in Color.cpp", "colour \"FF0000\""}, // no number sign: length 6
        {"", "Assertion failed in Color.cpp", "colour \"\""},
        {"#FFF", "Assertion failed in Color.cpp", "colour \"#FFF\""},
        {"#FF00000", "Assertion failed in Color.cpp", "colour \"#FF00000\""},
        {"#FF0000800", "Assertion failed in Color.cpp", "colour \"#FF0000800\""},
        {"xFF0000", "Assertion failed in Color.cpp", ""},
        {"FF000080#", "Assertion failed in Color.cpp", ""},
        {"#FF00G0", "Assertion failed in Int.h", "\"G0\" holds 'G'"}, // not a hexadecimal digit
        {"#FF0000-1", "Assertion failed in Int.h", "\"-1\" holds '-'"},
    };
    for (const Case& c : cases) {
        std::string failure = FailureText([&] { Color color{std::string(c.text)}; });
        EXPECT_EQ(RefusalIn(failure), c.failure) << c.text;
        // An empty string is found in any text, so the two cases that name nothing pass here.
        EXPECT_NE(failure.find(c.named), std::string::npos) << failure;
    }
}

TEST(ColorTest, WrongLengthGivesWhiteWhenTheReportIsIgnored)
{
    // Starts from a colour that differs from white in each channel, so the white below must come
    // from the refused text.
    Color color(1, 2, 3, 4);
    RunWhileUnwinding([&] { color = Color(std::string("#12")); });
    EXPECT_EQ(color, Color());
}

TEST(ColorTest, MalformedTextEndsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TempDir dir;
    // Sends the log to the temporary folder, since the failures below end a child process through
    // the real reporter.
    SetDataFolderPath(dir.Folder());
    EXPECT_EXIT(Color(std::string("FF0000")), ::testing::ExitedWithCode(1),
                "^Assertion failed\nAssertion failed: .*\n\n.*Color\\.cpp, line [0-9]+");
    // Seven characters pass the length check, so this one ends at the check for the number sign.
    EXPECT_EXIT(Color(std::string("*FF0000")), ::testing::ExitedWithCode(1),
                "Assertion failed: .*\n\n.*Color\\.cpp, line [0-9]+");
    EXPECT_EXIT(Color(std::string("#FF00ZZ")), ::testing::ExitedWithCode(1),
                "Assertion failed: .*\n\n.*Int\\.h, line [0-9]+");
    // The folder path is shared by the whole program, so it is reset for the tests that run
    // afterwards.
    SetDataFolderPath("");
}

} // namespace CZ_TEST_FILE
