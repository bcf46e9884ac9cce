#include "game/gui/text/TextCuter.h"
#include "../TextFonts.h"
#include "game/gui/text/SpeechPanelHeight.h"
#include "game/gui/text/TextFormat.h"
#include "game/media/render/RenderDevice.h"
#include "support/Cp1251.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

class TextCuterTest : public ::testing::Test {
protected:
    void SetUp() override { AddTextTestFonts(); }

    static Lines Cut(const std::string& text, int width, const std::string& font = "narrow")
    {
        Lines lines;
        TextCuter::CutText(width, font, text, lines);
        return lines;
    }
};

TEST_F(TextCuterTest, WrapsWordsKeepingPlaceholdersAndMarksWhole)
{
    // "narrow": letters 5, blank 3. "ab cd" is 23 wide, "ab cd ef" 36.
    struct Case {
        const char* text;
        int width;
        const char* font;
        Lines lines;
    } cases[] = {
        {"ab cd ef gh", 36, "narrow", {"ab cd", "ef gh"}},
        {"ab cd ef gh", 37, "narrow", {"ab cd ef", "gh"}},
        {"ab cd ef gh", 200, "narrow", {"ab cd ef gh"}},
        {"ab cd ef gh", 36, "wide", {"ab", "cd", "ef", "gh"}},
        {"abcdefgh", 41, "narrow", {"abcdefgh"}},
        {"", 10, "narrow", {""}},
        {"ab  cd", 200, "narrow", {"ab  cd"}},
        {"ab cd ", 200, "narrow", {"ab cd "}},
        {"ab\tcd ef", 30, "narrow", {"ab\tcd", "ef"}},
        {"#local-string:Tank name/Nameless Tank# is here",
         50,
         "narrow",
         {"#local-string:Tank name/Nameless Tank#", "is here"}},
        {"ab #active-player-name# cd", 20, "narrow", {"ab", "#active-player-name#", "cd"}},
        {"a|b||c|", 1, "narrow", {"a", "b", "", "c", ""}},
        {"one long line|x", 1, "narrow", {"one long line", "x"}},
        // Cyrillic letters in UTF-8 measure as one glyph each.
        {"\xD0\xB0\xD0\xB1 \xD0\xB2\xD0\xB3 \xD0\xB4\xD0\xB5",
         24,
         "narrow",
         {"\xD0\xB0\xD0\xB1 \xD0\xB2\xD0\xB3", "\xD0\xB4\xD0\xB5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.text, c.width, c.font), c.lines) << c.text << " in " << c.width;
}

TEST_F(TextCuterTest, CodePageTextSplitsAtMarksByteForByte)
{
    std::string first = Cp1251("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"); // "Привет"
    std::string second = Cp1251("\xD0\xBC\xD0\xB8\xD1\x80");                        // "мир"
    EXPECT_EQ(Cut(first + "|" + second, 1), (Lines{first, second}));
}

TEST_F(TextCuterTest, LinesAreAppendedToWhatIsThere)
{
    Lines lines{"kept"};
    TextCuter::CutText(200, "narrow", "ab cd", lines);
    EXPECT_EQ(lines, (Lines{"kept", "ab cd"}));
}

// A word wider than the line (a player's long name) starts a line and is
// broken between whole characters into lines that fit; the words after it
// join its last piece.
TEST_F(TextCuterTest, AWordWiderThanTheLineIsBrokenToFit)
{
    // "narrow": 5 letters of 25 do not fit in 25, 4 do; 6 fit in 30.
    const std::string zhe = "\xD0\x96";
    struct Case {
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        // Once failed with an empty line to emit.
        {"xxxxxxxxxx ab cd", 30, {"xxxxx", "xxxxx", "ab cd"}},
        {"xxxxxxxxxx ab cd", 20, {"xxx", "xxx", "xxx", "x ab", "cd"}},
        {"xxxxxxxxxx", 30, {"xxxxx", "xxxxx"}},
        {"ab cd xxxxxxxxxx ef", 30, {"ab cd", "xxxxx", "xxxxx", "ef"}},
        {"ab cd xxxxxxxxxxxxx", 30, {"ab cd", "xxxxx", "xxxxx", "xxx"}},
        // Runs of blanks stay with the words around them.
        {"ab  xxxxxxxxxx  cd", 20, {"ab ", "xxx", "xxx", "xxx", "x ", "cd"}},
        {zhe + zhe + zhe + zhe + zhe, 12, {zhe + zhe, zhe + zhe, zhe}},
        // An unclosed mark is no placeholder: it is broken like any word.
        {"ab cd #open end", 25, {"ab cd", "#ope", "n end"}},
        // A character wider than the line still takes one.
        {"abc", 3, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

// Whatever the text, every line but a placeholder's fits, and the lines hold
// the whole text.
TEST_F(TextCuterTest, NoLineOfALongTextIsWiderThanTheWidth)
{
    std::string longName(200, 'n');
    std::string longText;
    while (longText.size() < 5000)
        longText += "The player " + longName + " is back, ";
    for (const std::string& text : {longName, std::string(5000, 'w'), longText}) {
        for (int width : {37, 300}) {
            Lines lines = Cut(text, width);
            std::string joined;
            for (const std::string& line : lines) {
                EXPECT_LT(GetRenderDevice().GetTextWidth("narrow", line), width) << line;
                joined += line;
            }
            auto withoutBlanks = [](std::string s) {
                s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
                return s;
            };
            EXPECT_EQ(withoutBlanks(joined), withoutBlanks(text)) << width;
        }
    }
}

// For a caller that scales its lines down to fit, a long word stays whole,
// alone on its line.
TEST_F(TextCuterTest, AWordKeptWholeStandsAloneOnItsLine)
{
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"xxxxxxxxxx ab cd", 30, {"xxxxxxxxxx", "ab cd"}},
        {"xxxxxxxxxx", 30, {"xxxxxxxxxx"}},
        {"ab cd xxxxxxxxxx ef", 30, {"ab cd", "xxxxxxxxxx", "ef"}},
        {"ab  xxxxxxxxxx  cd", 20, {"ab ", "xxxxxxxxxx", " cd"}},
        {"ab cd #open end", 25, {"ab cd", "#open end"}},
        {"ab cd ef gh", 36, {"ab cd", "ef gh"}},
    };
    for (const Case& c : cases) {
        Lines lines;
        TextCuter::CutText(c.width, "narrow", c.text, lines, TextCuter::LongWords::WHOLE);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(TextCuterTest, AnUnclosedPlaceholderEndsWithTheText)
{
    EXPECT_EQ(Cut("ab #open end", 200), (Lines{"ab #open end"}));
    EXPECT_EQ(Cut("#", 200), (Lines{"#"}));
}

// A text cut short ends in an ellipsis, after its longest head that leaves room for it.
TEST_F(TextCuterTest, EllipsizedTextsKeepTheHeadThatFits)
{
    // "narrow" has no U+2026: its three full stops measure 15.
    EXPECT_EQ(TextCuter::Ellipsized(25, "narrow", "abcdefgh"), "ab...");
    EXPECT_EQ(TextCuter::Ellipsized(25, "narrow", "ab"), "ab...");
    EXPECT_EQ(TextCuter::Ellipsized(33, "narrow", "abc efg"), "abc...");
    EXPECT_EQ(TextCuter::Shortened(25, "narrow", "ab"), "ab");
    EXPECT_EQ(TextCuter::Shortened(25, "narrow", "abcdefgh"), "ab...");
}

TEST_F(TextCuterTest, FormatCopiesChangeOnePropertyAndKeepTheLineHeight)
{
    ObjectSmartPointer<TextFormat> format(new TextFormat("tall", 2.0f, 0.5f, "right"));
    EXPECT_EQ(format->GetLineHeight(), 12);
    EXPECT_EQ(format->GetDy(), 0);
    ObjectSmartPointer<TextFormat> taller = format->WithFontName("taller");
    EXPECT_EQ(taller->GetFontName(), "taller");
    EXPECT_EQ(taller->GetLineHeight(), 12);
    EXPECT_EQ(taller->GetFontScale(), 2.0f);
    EXPECT_TRUE(taller->IsRightAlign());
    EXPECT_EQ(taller->WithHeightScale(1.0f)->GetLineHeight(), 40);
    EXPECT_EQ(format->GetFontName(), "tall") << "the shared format is left as it was";

    ObjectSmartPointer<TextFormat> raised = format->WithHeightScale(2.0f)->WithDy(3);
    EXPECT_EQ(raised->GetDy(), 3);
    EXPECT_EQ(raised->GetLineHeight(), 50);
    EXPECT_EQ(raised->WithFontScale(0.5f)->GetFontScale(), 0.5f);
    EXPECT_EQ(Refusal([&] { raised->WithHeightScale(1.0f); }), "Assertion failed in TextFormat.cpp");
}

TEST_F(TextCuterTest, FormatChecksAlignmentAndFonts)
{
    EXPECT_EQ(Refusal([] { TextFormat format("tall", 1.0f, 1.0f, "middle"); }), "Assertion failed in TextFormat.cpp");
    ObjectSmartPointer<TextFormat> format(new TextFormat("tall", 1.0f, 1.0f, "center"));
    EXPECT_TRUE(format->IsCenterAlign());
    EXPECT_FALSE(format->IsLeftAlign());
    EXPECT_EQ(Refusal([&] { format->WithFontName("no such font"); }), "Assertion failed in TextFormat.cpp");
}

TEST_F(TextCuterTest, SpeechPanelsGrowWithTheirLines)
{
    // "tutorial" is 18 high, "tutorial_italic" 14.
    struct Case {
        SpeechPanelContent content;
        int tutorial;
        int dialog;
    } cases[] = {
        {{2, 0, false, 0}, 18 * 3 + 15, 18 * 3 + 70},
        {{2, 0, true, 0}, 18 * 3 + 70, 18 * 3 + 70},
        {{2, 0, false, 1}, 18 * 3 + 70, 18 * 3 + 70},
        {{2, 0, false, 2}, 18 * 3 + 15, 18 * 3 + 15},
        {{2, 0, true, 2}, 18 * 3 + 70, 18 * 3 + 70},
        {{1, 3, false, 0}, 18 * 2 + 18 + 3 * 14 + 15, 18 * 2 + 18 + 3 * 14 + 70},
        {{0, 0, false, 3}, 18 + 15, 18 + 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTutorialPanelHeight(c.content), c.tutorial) << c.content.textLines << c.content.transparentRects;
        EXPECT_EQ(GetDialogPanelHeight(c.content), c.dialog) << c.content.textLines << c.content.transparentRects;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
