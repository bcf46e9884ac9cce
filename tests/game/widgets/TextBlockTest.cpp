#include "WidgetFixture.h"

#include "game/gui/BoxFont.h"
#include "game/gui/TextFonts.h"
#include "game/widgets/TextBlock.h"

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

const std::uint32_t STRIKE_GREY = 0x606060u;

// Wrapping measures in "measure" (20 high, letters 5 wide, a blank 3); the
// drawings use "box", whose "A" is a white box 10 wide and 16 high, a blank 6.
class TextBlockTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        AddBoxFont();
        AddMeasureFont("measure", 20, 5, 3);
    }

    static int Measured(const std::string& line)
    {
        int width = 0;
        for (char c : line)
            width += c == ' ' ? 3 : 5;
        return width;
    }
};

TEST_F(TextBlockTest, WrapsWordsToTheBoxWidth)
{
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        // " ab cd" is 26 wide, " ab cd ef" 39.
        {"ab cd ef", 26, {" ab cd", " ef"}},
        {"ab cd ef", 38, {" ab cd", " ef"}},
        {"ab cd ef", 39, {" ab cd ef"}},
        {"abcdefgh", 20, {"abcdefgh"}},
        {"ab abcdefgh cd", 20, {" ab", "abcdefgh", " cd"}},
        {"ab  cd", 100, {" ab  cd"}},
        {"ab   cd", 13, {" ab", "  ", " cd"}},
        {" ab", 100, {"  ab"}},
        {"ab ", 100, {" ab"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        TextBlock block(c.text, Rect(0, 0, c.width, 60), "measure", 0, 0);
        EXPECT_EQ(block.GetLines(), c.lines) << c.text << " in " << c.width;
        DynamicArray<int> widths = block.GetWidths();
        ASSERT_EQ(widths.size(), int(c.lines.size()));
        for (int i = 0; i < widths.size(); ++i)
            EXPECT_EQ(widths[i], Measured(c.lines[std::size_t(i)])) << c.text;
    }
}

TEST_F(TextBlockTest, LinesStackDownwardsCentredOnTheBox)
{
    // Three lines in a box from y 100, 60 high: its middle is 130.
    struct Case {
        int lineGap;
        int lineShift;
        std::vector<int> centres;
    };
    const Case cases[] = {
        {0, 0, {150, 130, 110}},
        {4, 0, {152, 128, 104}},
        {0, 2, {153, 131, 109}},
    };
    for (const Case& c : cases) {
        TextBlock block("ab cd ef", Rect(0, 100, 13, 60), "measure", c.lineGap, c.lineShift);
        ASSERT_EQ(block.GetLines().size(), 3u);
        EXPECT_EQ(block.GetLineHeight(), 20 + c.lineGap + c.lineShift);
        EXPECT_EQ(block.GetTextCentres(), c.centres) << c.lineGap << " " << c.lineShift;
    }
}

TEST_F(TextBlockTest, ANewBoxKeepsTheLines)
{
    TextBlock block("ab cd ef", Rect(0, 0, 100, 60), "measure", 0, 0);
    block.SetRect(Rect(5, 0, 13, 60));
    EXPECT_EQ(block.GetLines(), Lines{" ab cd ef"});
    EXPECT_EQ(block.GetRect().x, 5);
    block.SetText("ab cd");
    EXPECT_EQ(block.GetLines(), (Lines{" ab", " cd"}));
}

TEST_F(TextBlockTest, CentredLinesAreDrawnInTheBoxTopLineFirst)
{
    // " A A" (32 wide) over " A" (16), in a box 40 wide from (100, 100), 60 high.
    TextBlock centred("A A A", Rect(100, 100, 40, 60), "box", 0, 0);
    centred.SetAlign(TextBlock::ALIGN_CENTRE);
    ASSERT_EQ(centred.GetLines(), (Lines{" A A", " A"}));
    Frame frame = DrawFrame([&] { centred.Draw(1, 0, 0); });
    // Top line from x 104, its "A"s at 110..120 and 126..136, rows 130..146.
    EXPECT_EQ(frame.Scene(115, 138), WHITE);
    EXPECT_EQ(frame.Scene(123, 138), BLACK);
    EXPECT_EQ(frame.Scene(131, 138), WHITE);
    EXPECT_EQ(frame.Scene(107, 138), BLACK);
    // Bottom line from x 112, its "A" at 118..128, rows 114..130.
    EXPECT_EQ(frame.Scene(123, 122), WHITE);
    EXPECT_EQ(frame.Scene(115, 122), BLACK);
    EXPECT_EQ(frame.Scene(131, 122), BLACK);

    TextBlock left("A A A", Rect(100, 100, 40, 60), "box", 0, 0);
    frame = DrawFrame([&] { left.Draw(1, 0, 0); });
    // Every line from the box's left edge: the bottom "A" at 106..116.
    EXPECT_EQ(frame.Scene(110, 122), WHITE);
    EXPECT_EQ(frame.Scene(123, 122), BLACK);
    EXPECT_EQ(frame.Scene(115, 138), WHITE);
}

TEST_F(TextBlockTest, EachLineIsScaledAboutItsCentreAndShifted)
{
    // " A" alone: the line from x 400, y 122; its centre (408, 130); the "A" at 406..416, rows 122..138.
    TextBlock block("A", Rect(400, 100, 100, 60), "box", 0, 0);
    Frame plain = DrawFrame([&] { block.Draw(1, 0, 0); });
    EXPECT_EQ(plain.Scene(410, 130), WHITE);
    EXPECT_EQ(plain.Scene(420, 142), BLACK);
    Frame doubled = DrawFrame([&] { block.Draw(2, 0, 0); });
    // Twice the size about (408, 130): 404..424, rows 114..146.
    EXPECT_EQ(doubled.Scene(420, 142), WHITE);
    EXPECT_EQ(doubled.Scene(405, 116), WHITE);
    EXPECT_EQ(doubled.Scene(426, 130), BLACK);
    Frame shifted = DrawFrame([&] { block.Draw(1, 30, -50); });
    EXPECT_EQ(shifted.Scene(440, 80), WHITE);
    EXPECT_EQ(shifted.Scene(410, 130), BLACK);
}

TEST_F(TextBlockTest, StruckThroughLinesCarryAGreyBar)
{
    TextBlock block("A A A", Rect(100, 100, 40, 60), "box", 0, 0);
    block.SetAlign(TextBlock::ALIGN_CENTRE);
    Frame frame = DrawFrame([&] { block.DrawStruckThrough(1); });
    // Bottom line: x 112, y 114, 16 wide; the bar 3 high from (109, 118) to x 131.
    EXPECT_EQ(frame.Scene(110, 119), STRIKE_GREY);
    EXPECT_EQ(frame.Scene(122, 119), STRIKE_GREY);
    EXPECT_EQ(frame.Scene(130, 119), STRIKE_GREY);
    EXPECT_EQ(frame.Scene(132, 119), BLACK);
    EXPECT_EQ(frame.Scene(122, 125), WHITE);
    EXPECT_EQ(frame.Scene(122, 116), WHITE);
    EXPECT_EQ(frame.Scene(110, 122), BLACK);
    // Top line: x 104, y 130, 32 wide; the bar from (101, 134) to x 139.
    EXPECT_EQ(frame.Scene(102, 135), STRIKE_GREY);
    EXPECT_EQ(frame.Scene(138, 135), STRIKE_GREY);
    EXPECT_EQ(frame.Scene(131, 140), WHITE);
    // The colour in force before is back.
    EXPECT_EQ(device.GetCurrentColor() & 0xFFFFFFu, WHITE);
}

} // namespace

} // namespace CZ_TEST_FILE
