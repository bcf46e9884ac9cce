/*
 * Checks that conversion between bool and text is exact in both directions, with one form in words
 * and one in digits. Rejected input either fails a check whose message quotes the text, or makes
 * Scan return false.
 */
#include "game/core/text/Bool.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(BoolTest, TextForms)
{
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    EXPECT_TRUE(Bool::FromString("true"));
    EXPECT_FALSE(Bool::FromString("false"));
    EXPECT_TRUE(Bool::FromDigit("1"));
    EXPECT_FALSE(Bool::FromDigit("0"));
    EXPECT_TRUE(Bool::FromString(BoolToString(true)));
    EXPECT_FALSE(Bool::FromString(BoolToString(false)));
}

TEST(BoolTest, OnlyTheExactTextsAreAccepted)
{
    // No case folding, trimming or prefix match is allowed. The last entry has five characters,
    // the fifth a zero byte; comparing it as a C string would wrongly find "true".
    const std::string texts[] = {
        "True", "FALSE", " true", "true ", "", "1", "0", "yes", "tru", "truee", std::string("true\0", 5)};
    for (const std::string& text : texts) {
        EXPECT_EQ(FailedCheck([&] { Bool::FromString(text); }),
                  "Error: the value \"" + text + "\" is not a bool; expected true or false\ncheck: false")
            << text;
        // Starts as true so that a Scan writing false on failure would be noticed.
        bool value = true;
        EXPECT_FALSE(Bool::Scan(text, value)) << text;
        EXPECT_TRUE(value) << "left as it was: " << text;
    }

    const std::string digits[] = {"", "2", "01", "true", " 1", "-1", "1 "};
    for (const std::string& text : digits)
        EXPECT_EQ(FailedCheck([&] { Bool::FromDigit(text); }),
                  "Error: the value \"" + text + "\" is not a bool; expected 1 or 0\ncheck: false")
            << text;
}

} // namespace CZ_TEST_FILE
