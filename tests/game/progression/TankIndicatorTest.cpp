#include "game/progression/ProgressionControls.h"
#include "game/progression/TankIndicatorPercentControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/Failures.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The font "digits": every glyph a solid box of a width of its own, one
// column clear on either side, so the text a row shows can be read back from
// the widths of the boxes in a line of pixels.
const std::map<char, int> GLYPH_WIDTHS = {{'0', 2}, {'1', 3}, {'2', 4},  {'3', 5},  {'4', 6},  {'5', 7},
                                          {'6', 8}, {'7', 9}, {'8', 10}, {'9', 11}, {'-', 13}, {'%', 15}};
const int GLYPH_HEIGHT = 16;

const int X = 400;
const int Y = 100;
const int VSTART = 20;
const int VSPACE = 40;

const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t ORANGE = 0xFF6000u;
const std::uint32_t WHITE_TEXT = 0xFFFFFFu;

// One row as drawn: its text, its colour, and the column after its last lit pixel.
struct Row {
    std::string text;
    std::uint32_t colour = 0;
    int end = 0;
};

class TankIndicatorTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterProgressionControls();
        AddDigitsFont();
        PermanentStorage::SetLocalString("Current Tank", "1");
        SetTank("1", "None", 0, 0, 0);
    }

    static void SetTank(const std::string& tank, const std::string& cup, float comfort, float beauty, float fish)
    {
        PermanentStorage::SetLocalString(tank + " Cup", cup);
        PermanentStorage::SetLocalFloat(tank + " ComfortIndicator", comfort);
        PermanentStorage::SetLocalFloat(tank + " BeautyIndicator", beauty);
        PermanentStorage::SetLocalFloat(tank + " FishIndicator", fish);
    }

    static std::string Xml(const std::string& tankAttribute = "")
    {
        return "<TankIndicatorPercentControl vspace='" + std::to_string(VSPACE) + "' vstart='" +
               std::to_string(VSTART) + "'" + tankAttribute + "><position x='" + std::to_string(X) + "' y='" +
               std::to_string(Y) + "'/><fonts white='digits'/></TankIndicatorPercentControl>";
    }

    // The rows the control draws, read back from the frame: every line of
    // pixels that shows anything, grouped into rows from the top.
    std::vector<Row> DrawnRows(ObjectSmartPointer<Control>& control)
    {
        Frame frame = DrawFrame([&] { control->Draw(); });
        std::vector<Row> rows;
        int lastLitLine = -2;
        for (int line = 0; line < frame.height; ++line) {
            Row row = ReadLine(frame, line);
            if (row.text.empty())
                continue;
            if (line != lastLitLine + 1) {
                rows.push_back(row);
                tops.push_back(line);
                bottoms.push_back(line);
            } else {
                EXPECT_EQ(row.text, rows.back().text) << "a row's glyphs are boxes: every line reads the same";
                bottoms.back() = line;
            }
            lastLitLine = line;
        }
        return rows;
    }

    // The first and the last line of each row, counted from the top of the frame.
    std::vector<int> tops;
    std::vector<int> bottoms;

private:
    static Row ReadLine(const Frame& frame, int line)
    {
        Row row;
        int x = 0;
        while (x < frame.width) {
            std::uint32_t colour = frame.Rgb(x, line);
            if (colour == BLACK) {
                ++x;
                continue;
            }
            int start = x;
            while (x < frame.width && frame.Rgb(x, line) == colour)
                ++x;
            auto glyph = std::find_if(GLYPH_WIDTHS.begin(), GLYPH_WIDTHS.end(),
                                      [&](const std::pair<const char, int>& g) { return g.second == x - start; });
            row.text += glyph == GLYPH_WIDTHS.end() ? '?' : glyph->first;
            EXPECT_TRUE(row.colour == 0 || row.colour == colour) << "one colour a row";
            row.colour = colour;
            row.end = x;
        }
        return row;
    }

    static void AddDigitsFont()
    {
        if (GetRenderDevice().HasFont("digits"))
            return;
        static TempDir fontFolder;
        pictures::PngSpec spec{64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        spec.samples.assign(std::size_t(64) * 64 * 4, 255);
        pictures::WritePng(fontFolder.File("digits.png"), spec);
        std::string metrics = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = " +
                              std::to_string(GLYPH_WIDTHS.size()) + "\n";
        for (const auto& glyph : GLYPH_WIDTHS)
            metrics += "char = " + std::to_string(int(glyph.first)) + "; A = 1; B = " + std::to_string(glyph.second) +
                       "; C = 1; x = 0; y = 11; \n";
        TempDir::Write(fontFolder.File("digits.txt"), metrics);
        BitmapFont font("digits", 0, -1, fontFolder.Folder());
        GetRenderDevice().AddFont(font);
    }
};

struct Case {
    const char* cup;
    float value;
    const char* shown;
    std::uint32_t colour;
};

} // namespace

// What a value shows depends on the cup: the way to silver, then the way to
// gold, then full; orange for nothing, white for part of the way, green for
// all of it.
TEST_F(TankIndicatorTest, NumberAndColourFollowTheCup)
{
    const Case cases[] = {
        {"None", 0.0f, "0%", ORANGE},
        {"None", -0.3f, "0%", ORANGE},
        {"None", 0.5f, "50%", WHITE_TEXT},
        {"None", 0.999f, "99%", WHITE_TEXT},
        {"None", 1.0f, "100%", GREEN},
        {"None", 1.5f, "100%", GREEN},
        {"Silver", 0.7f, "0%", ORANGE},
        {"Silver", 1.0f, "0%", ORANGE},
        {"Silver", 1.5f, "50%", WHITE_TEXT},
        {"Silver", 1.01f, "1%", WHITE_TEXT},
        {"Silver", 2.0f, "100%", GREEN},
        {"Silver", 2.7f, "100%", GREEN},
        {"Gold", 0.0f, "100%", GREEN},
        {"Gold", 2.5f, "100%", GREEN},
        // A cup the control does not know shows the plain percent.
        {"Bronze", 1.25f, "125%", GREEN},
        {"Bronze", 0.3f, "30%", WHITE_TEXT},
        {"Bronze", -0.5f, "-50%", ORANGE},
    };
    for (const Case& c : cases) {
        SetTank("1", c.cup, c.value, c.value, c.value);
        ObjectSmartPointer<Control> control = Build(Xml());
        tops.clear();
        std::vector<Row> rows = DrawnRows(control);
        ASSERT_EQ(rows.size(), 3u) << c.cup << " " << c.value;
        for (const Row& row : rows) {
            EXPECT_EQ(row.text, c.shown) << c.cup << " " << c.value;
            EXPECT_EQ(row.colour, c.colour) << c.cup << " " << c.value;
            // Right-aligned: the text, its last glyph's clear column
            // included, ends at the control's x.
            EXPECT_EQ(row.end + 1, X) << c.cup << " " << c.value;
        }
    }
}

// Comfort first, then beauty, then fish, each row a row-distance further up
// from the row start; a row's text stands on its point.
TEST_F(TankIndicatorTest, RowsAreComfortBeautyFishFromTheirStart)
{
    SetTank("1", "None", 0.25f, 0.5f, 0.75f);
    ObjectSmartPointer<Control> control = Build(Xml());
    std::vector<Row> rows = DrawnRows(control);
    // Read from the top of the frame down: the scene's y runs upwards.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "75%");
    EXPECT_EQ(rows[1].text, "50%");
    EXPECT_EQ(rows[2].text, "25%");
    ASSERT_EQ(bottoms.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(599 - bottoms[2 - i], Y + VSTART + i * VSPACE) << "row " << i;
        EXPECT_EQ(bottoms[i] - tops[i] + 1, GLYPH_HEIGHT) << "row " << i;
    }
    std::vector<FPoint> points;
    As<TankIndicatorPercentControl>(control)->Inscribe(points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]._x, float(X));
    EXPECT_EQ(points[0]._y, float(Y));
}

// The tank is the one named, else the current one when the control is made;
// a later change of the current tank does not move it.
TEST_F(TankIndicatorTest, ShowsTheNamedTankOrTheCurrentOneAtConstruction)
{
    SetTank("1", "None", 0.25f, 0.25f, 0.25f);
    SetTank("2", "Silver", 1.5f, 1.5f, 1.5f);
    ObjectSmartPointer<Control> current = Build(Xml());
    ObjectSmartPointer<Control> named = Build(Xml(" tankId='2'"));
    PermanentStorage::SetLocalString("Current Tank", "2");
    EXPECT_EQ(DrawnRows(current)[0].text, "25%");
    EXPECT_EQ(DrawnRows(named)[0].text, "50%");
    // Later changes of the values show at the next draw.
    SetTank("1", "None", 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(DrawnRows(current)[0].text, "50%");
}

TEST_F(TankIndicatorTest, AMissingFontElementOrValueIsReported)
{
    EXPECT_NE(FailureOf([] {
                  Build("<TankIndicatorPercentControl vspace='1' vstart='1'><position x='0' y='0'/>"
                        "</TankIndicatorPercentControl>");
              }).find("<fonts>"),
              std::string::npos);
    ObjectSmartPointer<Control> control = Build(Xml(" tankId='7'"));
    EXPECT_NE(FailureOf([&] { control->Draw(); }).find("7 ComfortIndicator"), std::string::npos);
}

} // namespace CZ_TEST_FILE
